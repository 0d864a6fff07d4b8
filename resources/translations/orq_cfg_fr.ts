<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>Temperature humidity monitoring</source>
        <translation>Surveillance de température et d&apos;humidité</translation>
    </message>
    <message>
        <source>Equipments monitoring, 4 inputs, 4 counters</source>
        <translation>Surveillance d&apos;équipements, 4 entrées, 4 compteurs</translation>
    </message>
    <message>
        <source>Temperature Monitoring</source>
        <translation>Surveillance de température</translation>
    </message>
    <message>
        <source>Pressure and temperature monitoring</source>
        <translation>Surveillance de pression et de température</translation>
    </message>
    <message>
        <source>Gateway RTU Modbus Master (RS232/RS485)</source>
        <translation>Passerelle maître Modbus RTU (RS232/RS485)</translation>
    </message>
    <message>
        <source>Gateway RTU Modbus Master (RS485)</source>
        <translation>Passerelle maître Modbus RTU (RS485)</translation>
    </message>
    <message>
        <source>LoRa P2P Hub RTU Modbus Slave (RS232/RS485)</source>
        <translation>Concentrateur LoRa P2P, esclave Modbus RTU (RS232/RS485)</translation>
    </message>
    <message>
        <source>Multiple Input/Output/Sensors</source>
        <translation>Entrées/sorties/capteurs multiples</translation>
    </message>
    <message>
        <source>Analogic and digital inputs</source>
        <translation>Entrées analogiques et numériques</translation>
    </message>
    <message>
        <source>Water Leakage Detection</source>
        <translation>Détection de fuite d&apos;eau</translation>
    </message>
    <message>
        <source>Equipments monitoring, 1 input, 1 counter</source>
        <translation>Surveillance d&apos;équipements, 1 entrée, 1 compteur</translation>
    </message>
    <message>
        <source>Temperature humidity and air quality monitoring</source>
        <translation>Surveillance de température, d&apos;humidité et de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>Digital Cold Room temperature</source>
        <translation>Température numérique de chambre froide</translation>
    </message>
    <message>
        <source>Monitoring level</source>
        <translation>Surveillance de niveau</translation>
    </message>
    <message>
        <source>Gauge Sensor</source>
        <translation>Capteur manomètre</translation>
    </message>
    <message>
        <source>Verdamon</source>
        <translation>Verdamon</translation>
    </message>
    <message>
        <source>Temperature monitoring</source>
        <translation>Surveillance de température</translation>
    </message>
    <message>
        <source>Temperature humidity brightness monitoring</source>
        <translation>Surveillance de température, d&apos;humidité et de luminosité</translation>
    </message>
    <message>
        <source>LoRaWAN Relay</source>
        <translation>Relais LoRaWAN</translation>
    </message>
    <message>
        <source>Equipments monitoring, 2 inputs, 1 outputs, 2 counters</source>
        <translation>Surveillance d&apos;équipements, 2 entrées, 1 sortie, 2 compteurs</translation>
    </message>
    <message>
        <source>Equipments monitoring, 4 inputs, 4 outputs, 4 counters</source>
        <translation>Surveillance d&apos;équipements, 4 entrées, 4 sorties, 4 compteurs</translation>
    </message>
    <message>
        <source>Equipments monitoring, 8 inputs, 8 counters</source>
        <translation>Surveillance d&apos;équipements, 8 entrées, 8 compteurs</translation>
    </message>
    <message>
        <source>Equipments monitoring, 8 inputs, 8 outputs, 8 counters</source>
        <translation>Surveillance d&apos;équipements, 8 entrées, 8 sorties, 8 compteurs</translation>
    </message>
    <message>
        <source>Equipments monitoring, 16 inputs, 4 counters</source>
        <translation>Surveillance d&apos;équipements, 16 entrées, 4 compteurs</translation>
    </message>
    <message>
        <source>Equipments monitoring, 16 inputs, 8 counters</source>
        <translation>Surveillance d&apos;équipements, 16 entrées, 8 compteurs</translation>
    </message>
    <message>
        <source>Digital temperature</source>
        <translation>Température numérique</translation>
    </message>
    <message>
        <source>Temperature and humidity</source>
        <translation>Température et humidité</translation>
    </message>
    <message>
        <source>Equipments monitoring, 8 inputs, 8 counter, tracked (GPS)</source>
        <translation>Surveillance d&apos;équipements, 8 entrées, 8 compteurs, géolocalisé (GPS)</translation>
    </message>
    <message>
        <source>Equipments monitoring, 16 inputs, 8 counter, tracked (GPS)</source>
        <translation>Surveillance d&apos;équipements, 16 entrées, 8 compteurs, géolocalisé (GPS)</translation>
    </message>
    <message>
        <source>Presence monitoring</source>
        <translation>Surveillance de présence</translation>
    </message>
    <message>
        <source>Pilot wire</source>
        <translation>Fil pilote</translation>
    </message>
    <message>
        <source>Irrigation</source>
        <translation>Irrigation</translation>
    </message>
    <message>
        <source>868 P2P</source>
        <translation>868 P2P</translation>
    </message>
    <message>
        <source>Sigfox (Uplink only)</source>
        <translation>Sigfox (montant uniquement)</translation>
    </message>
    <message>
        <source>Sigfox (Bidirectional)</source>
        <translation>Sigfox (bidirectionnel)</translation>
    </message>
    <message>
        <source>LoRaWAN (QK8)</source>
        <translation>LoRaWAN (QK8)</translation>
    </message>
    <message>
        <source>Lora P2P</source>
        <translation>LoRa P2P</translation>
    </message>
    <message>
        <source>Sigfox (World Wide)</source>
        <translation>Sigfox (monde entier)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
</context>
<context>
    <name>dlgUpdateChecker</name>
    <message>
        <source>ORQ-CFG update checker</source>
        <translation>Vérificateur de mises à jour ORQ-CFG</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A new version is available online, check the ORQ-CFG download page :&lt;br/&gt;</source>
        <translation>Une nouvelle version est disponible en ligne, consultez la page de téléchargement d&apos;ORQ-CFG :&lt;br/&gt;</translation>
    </message>
    <message>
        <source>The current version is already the latest!</source>
        <translation>La version actuelle est déjà la plus récente !</translation>
    </message>
    <message>
        <source>Network error </source>
        <translation>Erreur réseau </translation>
    </message>
    <message>
        <source>JSON error</source>
        <translation>Erreur JSON</translation>
    </message>
    <message>
        <source>An error occurs when trying to fetch for updates&lt;br/&gt;</source>
        <translation>Une erreur s&apos;est produite lors de la recherche de mises à jour&lt;br/&gt;</translation>
    </message>
</context>
</TS>
