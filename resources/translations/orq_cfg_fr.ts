<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DlgRailModFrameV2</name>
    <message>
        <source>Modbus Frame</source>
        <translation>Trame Modbus</translation>
    </message>
    <message>
        <source>Radio header</source>
        <translation>En-tête radio</translation>
    </message>
    <message>
        <source>Periodic send</source>
        <translation>Envoi périodique</translation>
    </message>
    <message>
        <source>Conditional send</source>
        <translation>Envoi conditionnel</translation>
    </message>
    <message>
        <source>Scheduled send</source>
        <translation>Envoi programmé</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Function code</source>
        <translation>Code fonction</translation>
    </message>
    <message>
        <source>@Device</source>
        <translation>@Appareil</translation>
    </message>
    <message>
        <source>@Register</source>
        <translation>@Registre</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>Rising/Falling</source>
        <translation>Montant/Descendant</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Programmation</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Fréquence</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Chaque heure</translation>
    </message>
    <message>
        <source>Quantity of Holding Registers</source>
        <translation>Nombre de registres de maintien</translation>
    </message>
    <message>
        <source>Quantity of Coils</source>
        <translation>Nombre de bobines</translation>
    </message>
    <message>
        <source>Quantity of Discrete Inputs</source>
        <translation>Nombre d&apos;entrées discrètes</translation>
    </message>
    <message>
        <source>Quantity of Input Registers</source>
        <translation>Nombre de registres d&apos;entrée</translation>
    </message>
    <message>
        <source>Threshold parameter</source>
        <translation>Paramètre de seuil</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Read Coils (0x01)</source>
        <translation>Lecture de bobines (0x01)</translation>
    </message>
    <message>
        <source>Read Discrete Inputs (0x02)</source>
        <translation>Lecture d&apos;entrées discrètes (0x02)</translation>
    </message>
    <message>
        <source>Read Holding Registers (0x03)</source>
        <translation>Lecture de registres de maintien (0x03)</translation>
    </message>
    <message>
        <source>Read Input Registers (0x04)</source>
        <translation>Lecture de registres d&apos;entrée (0x04)</translation>
    </message>
    <message>
        <source>Read Coils</source>
        <translation>Lecture de bobines</translation>
    </message>
    <message>
        <source>Read Discrete Inputs</source>
        <translation>Lecture d&apos;entrées discrètes</translation>
    </message>
    <message>
        <source>Read Holding Registers</source>
        <translation>Lecture de registres de maintien</translation>
    </message>
    <message>
        <source>Read Input Registers</source>
        <translation>Lecture de registres d&apos;entrée</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>périodique</translation>
    </message>
    <message>
        <source>Conditional</source>
        <translation>conditionnel</translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation>programmé</translation>
    </message>
</context>
<context>
    <name>ModbusFrameRules</name>
    <message>
        <source>Parameter %1: %2 of its %3 bytes at offset %4 lie beyond its %5-byte record and were ignored.</source>
        <translation>Paramètre %1 : %2 de ses %3 octets à l&apos;index %4 dépassent son enregistrement de %5 octets et ont été ignorés.</translation>
    </message>
</context>
<context>
    <name>OrqAgrel</name>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Input configuration</source>
        <translation>Configuration des entrées</translation>
    </message>
    <message>
        <source>Event Mode</source>
        <translation>Mode d&apos;événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Associated Output</source>
        <translation>Sortie associée</translation>
    </message>
    <message>
        <source>Pulse Factor (Conversion from pulse to volume)</source>
        <translation>Facteur d&apos;impulsion (conversion des impulsions en volume)</translation>
    </message>
    <message>
        <source>Active level</source>
        <translation>Niveau actif</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>Edge (without alarm)</source>
        <translation>Front (sans alarme)</translation>
    </message>
    <message>
        <source>Edge (with alarm)</source>
        <translation>Front (avec alarme)</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>No output</source>
        <translation>Aucune sortie</translation>
    </message>
    <message>
        <source>Out 1</source>
        <translation>Sortie 1</translation>
    </message>
    <message>
        <source>Out 2</source>
        <translation>Sortie 2</translation>
    </message>
    <message>
        <source>Out 3</source>
        <translation>Sortie 3</translation>
    </message>
    <message>
        <source>Out 4</source>
        <translation>Sortie 4</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Entrée 2</translation>
    </message>
    <message>
        <source>Counter 2</source>
        <translation>Compteur 2</translation>
    </message>
    <message>
        <source>Counter 3</source>
        <translation>Compteur 3</translation>
    </message>
    <message>
        <source>Counter 4</source>
        <translation>Compteur 4</translation>
    </message>
    <message>
        <source>Input 3</source>
        <translation>Entrée 3</translation>
    </message>
    <message>
        <source>Input 4</source>
        <translation>Entrée 4</translation>
    </message>
    <message>
        <source>Input Bounce Time:</source>
        <translation>Temps de rebond des entrées :</translation>
    </message>
    <message>
        <source>Output Configuration</source>
        <translation>Configuration des sorties</translation>
    </message>
    <message>
        <source>Irrigation max volume</source>
        <translation>Volume d&apos;irrigation maximal</translation>
    </message>
    <message>
        <source>Current output State</source>
        <translation>État actuel de la sortie</translation>
    </message>
    <message>
        <source>Output Test</source>
        <translation>Test des sorties</translation>
    </message>
    <message>
        <source>Output 1</source>
        <translation>Sortie 1</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Toggle Output 1</source>
        <translation>Basculer la sortie 1</translation>
    </message>
    <message>
        <source>Output 2</source>
        <translation>Sortie 2</translation>
    </message>
    <message>
        <source>Toggle Output 2</source>
        <translation>Basculer la sortie 2</translation>
    </message>
    <message>
        <source>Output 3</source>
        <translation>Sortie 3</translation>
    </message>
    <message>
        <source>Toggle Output 3</source>
        <translation>Basculer la sortie 3</translation>
    </message>
    <message>
        <source>Output 4</source>
        <translation>Sortie 4</translation>
    </message>
    <message>
        <source>Toggle Output 4</source>
        <translation>Basculer la sortie 4</translation>
    </message>
    <message>
        <source> Edit Output Calendar</source>
        <translation> Modifier le calendrier des sorties</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Counters threshold</source>
        <translation>Seuils des compteurs</translation>
    </message>
    <message>
        <source>Threshold period (in min)</source>
        <translation>Période des seuils (en min)</translation>
    </message>
    <message>
        <source>Threshold inhibition time (in number of threshold period)</source>
        <translation>Durée d&apos;inhibition des seuils (en nombre de périodes de seuil)</translation>
    </message>
    <message>
        <source>Counter 1 flow rate threshold in volume per hour</source>
        <translation>Seuil de débit du compteur 1 en volume par heure</translation>
    </message>
    <message>
        <source>Close associated output in case of Flow rate overflow</source>
        <translation>Fermer la sortie associée en cas de dépassement du débit</translation>
    </message>
    <message>
        <source>Counter 2 flow rate threshold in volume per hour</source>
        <translation>Seuil de débit du compteur 2 en volume par heure</translation>
    </message>
    <message>
        <source>Counter 3 flow rate threshold in volume per hour</source>
        <translation>Seuil de débit du compteur 3 en volume par heure</translation>
    </message>
    <message>
        <source>Counter 4 flow rate threshold in volume per hour</source>
        <translation>Seuil de débit du compteur 4 en volume par heure</translation>
    </message>
    <message>
        <source>Close associated outputut in case of Flow rate overflow</source>
        <translation>Fermer la sortie associée en cas de dépassement du débit</translation>
    </message>
    <message>
        <source>Counters view</source>
        <translation>Vue des compteurs</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Set Volume</source>
        <translation>Volume à régler</translation>
    </message>
    <message>
        <source>Trigged by</source>
        <translation>Déclenché par</translation>
    </message>
    <message>
        <source>Set all counters</source>
        <translation>Régler tous les compteurs</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Bad counters threshold configuration</source>
        <translation>Mauvaise configuration des seuils des compteurs</translation>
    </message>
    <message>
        <source>The setting of input 1 is bad</source>
        <translation>Le réglage de l&apos;entrée 1 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 2 is bad</source>
        <translation>Le réglage de l&apos;entrée 2 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 3 is bad</source>
        <translation>Le réglage de l&apos;entrée 3 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 4 is bad</source>
        <translation>Le réglage de l&apos;entrée 4 est mauvais</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond des entrées</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Threshold dead time</source>
        <translation>Temps mort des seuils</translation>
    </message>
    <message>
        <source>Bad threshold dead time</source>
        <translation>Mauvais temps mort des seuils</translation>
    </message>
    <message>
        <source>Close associated output parameter</source>
        <translation>Fermeture de la sortie associée</translation>
    </message>
    <message>
        <source>Bad close associated output</source>
        <translation>Mauvaise fermeture de la sortie associée</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>Outputs Calendar 1</source>
        <translation>Calendrier des sorties 1</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°1</source>
        <translation>Réglage du calendrier des sorties n°1</translation>
    </message>
    <message>
        <source>Outputs Calendar 2</source>
        <translation>Calendrier des sorties 2</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°2</source>
        <translation>Réglage du calendrier des sorties n°2</translation>
    </message>
    <message>
        <source>Outputs Calendar 3</source>
        <translation>Calendrier des sorties 3</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°3</source>
        <translation>Réglage du calendrier des sorties n°3</translation>
    </message>
    <message>
        <source>Outputs Calendar 4</source>
        <translation>Calendrier des sorties 4</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°4</source>
        <translation>Réglage du calendrier des sorties n°4</translation>
    </message>
    <message>
        <source>Outputs Calendar 5</source>
        <translation>Calendrier des sorties 5</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°5</source>
        <translation>Réglage du calendrier des sorties n°5</translation>
    </message>
    <message>
        <source>Outputs Calendar 6</source>
        <translation>Calendrier des sorties 6</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°6</source>
        <translation>Réglage du calendrier des sorties n°6</translation>
    </message>
    <message>
        <source>Outputs Calendar 7</source>
        <translation>Calendrier des sorties 7</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°7</source>
        <translation>Réglage du calendrier des sorties n°7</translation>
    </message>
    <message>
        <source>Sensor Activation</source>
        <translation>Activation des capteurs</translation>
    </message>
    <message>
        <source>Bad Sensor Activation</source>
        <translation>Mauvaise activation des capteurs</translation>
    </message>
    <message>
        <source>Max volume for output 1</source>
        <translation>Volume maximal de la sortie 1</translation>
    </message>
    <message>
        <source>Bad max volume for output 1</source>
        <translation>Mauvais volume maximal de la sortie 1</translation>
    </message>
    <message>
        <source>Max volume for output 2</source>
        <translation>Volume maximal de la sortie 2</translation>
    </message>
    <message>
        <source>Bad max volume for output 2</source>
        <translation>Mauvais volume maximal de la sortie 2</translation>
    </message>
    <message>
        <source>Max volume for output 3</source>
        <translation>Volume maximal de la sortie 3</translation>
    </message>
    <message>
        <source>Bad max volume for output 3</source>
        <translation>Mauvais volume maximal de la sortie 3</translation>
    </message>
    <message>
        <source>Max volume for output 4</source>
        <translation>Volume maximal de la sortie 4</translation>
    </message>
    <message>
        <source>Bad max volume for output 4</source>
        <translation>Mauvais volume maximal de la sortie 4</translation>
    </message>
    <message>
        <source>Pulse factor for input 1</source>
        <translation>Facteur d&apos;impulsion de l&apos;entrée 1</translation>
    </message>
    <message>
        <source>Bad pulse factor for input 1</source>
        <translation>Mauvais facteur d&apos;impulsion de l&apos;entrée 1</translation>
    </message>
    <message>
        <source>Pulse factor for input 2</source>
        <translation>Facteur d&apos;impulsion de l&apos;entrée 2</translation>
    </message>
    <message>
        <source>Bad pulse factor for input 2</source>
        <translation>Mauvais facteur d&apos;impulsion de l&apos;entrée 2</translation>
    </message>
    <message>
        <source>Pulse factor for input 3</source>
        <translation>Facteur d&apos;impulsion de l&apos;entrée 3</translation>
    </message>
    <message>
        <source>Bad pulse factor for input 3</source>
        <translation>Mauvais facteur d&apos;impulsion de l&apos;entrée 3</translation>
    </message>
    <message>
        <source>Pulse factor for input 4</source>
        <translation>Facteur d&apos;impulsion de l&apos;entrée 4</translation>
    </message>
    <message>
        <source>Bad pulse factor for input 4</source>
        <translation>Mauvais facteur d&apos;impulsion de l&apos;entrée 4</translation>
    </message>
    <message>
        <source>(%1 min)</source>
        <translation>(%1 min)</translation>
    </message>
    <message>
        <source>Output schedule</source>
        <translation>Programmation des sorties</translation>
    </message>
    <message>
        <source>Valves to open</source>
        <translation>Vannes à ouvrir</translation>
    </message>
</context>
<context>
    <name>OrqBativ</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Keep alive period</source>
        <translation>Période de keep alive</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every hour</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration de la température</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>étalonnage</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>Sensor 1</source>
        <translation>Capteur 1</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>RTD type</source>
        <translation>Type de sonde RTD</translation>
    </message>
    <message>
        <source>PT100</source>
        <translation>PT100</translation>
    </message>
    <message>
        <source>PT1000</source>
        <translation>PT1000</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Sensor 2</source>
        <translation>Capteur 2</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuration de l&apos;entrée</translation>
    </message>
    <message>
        <source>Event mode</source>
        <translation>Mode d&apos;événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Actual level</source>
        <translation>Niveau actuel</translation>
    </message>
    <message>
        <source>IN 1</source>
        <translation>ENT 1</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond des entrées</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Counter view</source>
        <translation>Vue du compteur</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Reset counter</source>
        <translation>Régler le compteur</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Threshold</source>
        <translation>Seuil du capteur 1 (voie 0)</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Bad threshold configuration</source>
        <translation>Capteur 1 (voie 0) : configuration du seuil incorrecte</translation>
    </message>
    <message>
        <source>Sensor2 (Way 1) Threshold</source>
        <translation>Seuil du capteur 2 (voie 1)</translation>
    </message>
    <message>
        <source>Sensor2 (Way 1) Bad threshold configuration</source>
        <translation>Capteur 2 (voie 1) : configuration du seuil incorrecte</translation>
    </message>
    <message>
        <source>Number of sensor</source>
        <translation>Nombre de capteurs</translation>
    </message>
    <message>
        <source>Bad number of sensor configuration</source>
        <translation>Configuration du nombre de capteurs incorrecte</translation>
    </message>
    <message>
        <source>Sensors RTD type</source>
        <translation>Type de sonde RTD des capteurs</translation>
    </message>
    <message>
        <source>Bad RTD type configuration</source>
        <translation>Configuration du type de sonde RTD incorrecte</translation>
    </message>
    <message>
        <source>Sensors Offset</source>
        <translation>Décalage des capteurs</translation>
    </message>
    <message>
        <source>Bad Sensors offset configuration</source>
        <translation>Configuration du décalage des capteurs incorrecte</translation>
    </message>
    <message>
        <source>Sensors calibration coefficient</source>
        <translation>Coefficient d&apos;étalonnage des capteurs</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>The setting of input 1 is bad</source>
        <translation>Le réglage de l&apos;entrée 1 est mauvais</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
</context>
<context>
    <name>OrqKrion</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Virtual Sensor configuration</source>
        <translation>Configuration du capteur virtuel</translation>
    </message>
    <message>
        <source>Virtual Sensor thermal inertia</source>
        <translation>Inertie thermique du capteur virtuel</translation>
    </message>
    <message>
        <source>The Virtual Temperature is calculated using the 2 last Digital Value.</source>
        <translation>La température virtuelle est calculée à partir des 2 dernières valeurs numériques.</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration de la température</translation>
    </message>
    <message>
        <source>Digital Sensor</source>
        <translation>Capteur numérique</translation>
    </message>
    <message>
        <source>Virtual Sensor</source>
        <translation>Capteur virtuel</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Temperature calibration   </source>
        <translation>Étalonnage de la température   </translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>Number of sensor</source>
        <translation>Nombre de capteurs</translation>
    </message>
    <message>
        <source>Bad number of sensor configuration</source>
        <translation>Configuration du nombre de capteurs incorrecte</translation>
    </message>
    <message>
        <source>Sensors Offset</source>
        <translation>Décalage des capteurs</translation>
    </message>
    <message>
        <source>Bad Sensors offset configuration</source>
        <translation>Configuration du décalage des capteurs incorrecte</translation>
    </message>
    <message>
        <source>Sensors calibration coefficient</source>
        <translation>Coefficient d&apos;étalonnage des capteurs</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Sensor 1 tempreature threshold</source>
        <translation>Seuil de température du capteur 1</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Sensor 2 tempreature threshold</source>
        <translation>Seuil de température du capteur 2</translation>
    </message>
    <message>
        <source>Sensor 1 humidity threshold</source>
        <translation>Seuil d&apos;humidité du capteur 1</translation>
    </message>
    <message>
        <source>Sensor 2 humidity threshold</source>
        <translation>Seuil d&apos;humidité du capteur 2</translation>
    </message>
    <message>
        <source>Virtual Sensor Inertia</source>
        <translation>Inertie du capteur virtuel</translation>
    </message>
    <message>
        <source>Can&apos;t set Virtual sensor inertia</source>
        <translation>Impossible de régler l&apos;inertie du capteur virtuel</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>The Virtual Temperature is calculated using the average of the last %1 Digital Value.</source>
        <translation>La température virtuelle est la moyenne des %1 dernières valeurs numériques.</translation>
    </message>
</context>
<context>
    <name>OrqNivo</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Keep alive period</source>
        <translation>Période de keep alive</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every hours</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Level Measurement</source>
        <translation>Mesure du niveau</translation>
    </message>
    <message>
        <source>Last level mesured</source>
        <translation>Dernier niveau mesuré</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Level offset</source>
        <translation>Décalage du niveau</translation>
    </message>
    <message>
        <source> cm</source>
        <translation> cm</translation>
    </message>
    <message>
        <source>Max Distance</source>
        <translation>Distance max</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Threshold configuration</source>
        <translation>Configuration du seuil</translation>
    </message>
    <message>
        <source>Level viewer</source>
        <translation>Visualisation du niveau</translation>
    </message>
    <message>
        <source>Depth min</source>
        <translation>Profondeur min</translation>
    </message>
    <message>
        <source>Filling rate</source>
        <translation>Taux de remplissage</translation>
    </message>
    <message>
        <source>Depth Max</source>
        <translation>Profondeur max</translation>
    </message>
    <message>
        <source>Detection threshold</source>
        <translation>Seuils de détection</translation>
    </message>
    <message>
        <source>Threshold up to range (cm)</source>
        <translation>Seuil jusqu&apos;à la distance (cm)</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Level Threshold</source>
        <translation>Seuil de niveau</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Can&apos;t eanble or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Threshold</source>
        <translation>Seuil du capteur 1 (voie 0)</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Bad threshold configuration</source>
        <translation>Capteur 1 (voie 0) : configuration du seuil incorrecte</translation>
    </message>
    <message>
        <source>Sensor1 offset</source>
        <translation>Décalage du capteur 1</translation>
    </message>
    <message>
        <source>Can&apos;t set keep sensor1 offset</source>
        <translation>Impossible de régler le décalage du capteur 1</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>sensor&apos;s detection threshold %1</source>
        <translation>Seuil de détection %1 du capteur</translation>
    </message>
    <message>
        <source>Can&apos;t set detection threshold %1</source>
        <translation>Impossible de régler le seuil de détection %1</translation>
    </message>
    <message>
        <source>Sensor max distance</source>
        <translation>Distance maximale du capteur</translation>
    </message>
    <message>
        <source>Can&apos;t set sensor max distance</source>
        <translation>Impossible de régler la distance maximale du capteur</translation>
    </message>
</context>
<context>
    <name>OrqRailDio16</name>
    <message>
        <source> Edit Output Calendar</source>
        <translation> Modifier le calendrier des sorties</translation>
    </message>
    <message>
        <source> is already used by In</source>
        <translation> est déjà utilisé par In</translation>
    </message>
    <message>
        <source> is already used in mirror mode</source>
        <translation> est déjà utilisé en mode miroir</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>ABP - Activation By Personalization</source>
        <translation>ABP - Activation par personnalisation</translation>
    </message>
    <message>
        <source>Actual level</source>
        <translation>Niveau actuel</translation>
    </message>
    <message>
        <source>All Off</source>
        <translation>Tout éteint</translation>
    </message>
    <message>
        <source>All On</source>
        <translation>Tout allumé</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Bad Transmission Number setting</source>
        <translation>Mauvais réglage du nombre de transmissions</translation>
    </message>
    <message>
        <source>Bounce time:</source>
        <translation>Temps anti-rebond :</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive</source>
        <translation>Impossible de régler le keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set the period</source>
        <translation>Impossible de régler la période</translation>
    </message>
    <message>
        <source>Can&apos;t set unix timestamp</source>
        <translation>Impossible de régler l&apos;horodatage unix</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Counter %1</source>
        <translation>Compteur %1</translation>
    </message>
    <message>
        <source>Counter 1 :</source>
        <translation>Compteur 1 :</translation>
    </message>
    <message>
        <source>Counter 2 :</source>
        <translation>Compteur 2 :</translation>
    </message>
    <message>
        <source>Counter 3 :</source>
        <translation>Compteur 3 :</translation>
    </message>
    <message>
        <source>Counter 4 :</source>
        <translation>Compteur 4 :</translation>
    </message>
    <message>
        <source>Counter 5 :</source>
        <translation>Compteur 5 :</translation>
    </message>
    <message>
        <source>Counter 6 :</source>
        <translation>Compteur 6 :</translation>
    </message>
    <message>
        <source>Counter 7 :</source>
        <translation>Compteur 7 :</translation>
    </message>
    <message>
        <source>Counter 8 :</source>
        <translation>Compteur 8 :</translation>
    </message>
    <message>
        <source>Counter already used</source>
        <translation>Compteur déjà utilisé</translation>
    </message>
    <message>
        <source>Counters view</source>
        <translation>Vue des compteurs</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Do you want disable In</source>
        <translation>Voulez-vous désactiver In</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Edge if In1 is Up</source>
        <translation>Front si In1 haut</translation>
    </message>
    <message>
        <source>Edge if In16 is Up</source>
        <translation>Front si In16 haut</translation>
    </message>
    <message>
        <source>Edge if In8 is Up</source>
        <translation>Front si In8 haut</translation>
    </message>
    <message>
        <source>Edge if In9 is Up</source>
        <translation>Front si In9 haut</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Event mode</source>
        <translation>Mode événement</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>General setting</source>
        <translation>Réglages généraux</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>In</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Entrée %1</translation>
    </message>
    <message>
        <source>Inputs bounce time filter</source>
        <translation>Filtre anti-rebond des entrées</translation>
    </message>
    <message>
        <source>Inputs setting</source>
        <translation>Réglage des entrées</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Keep alive period :</source>
        <translation>Période de keep alive :</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Mirror mode already used</source>
        <translation>Mode miroir déjà utilisé</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <source>Negative Pulse</source>
        <translation>Impulsion négative</translation>
    </message>
    <message>
        <source>Network parameters</source>
        <translation>Paramètres réseau</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>OTAA - Over The Air Activation</source>
        <translation>OTAA - Activation par radio</translation>
    </message>
    <message>
        <source>Once every 10 mins</source>
        <translation>Une fois toutes les 10 min</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every hours</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Out %1</source>
        <translation>Sortie %1</translation>
    </message>
    <message>
        <source>Out of range</source>
        <translation>Hors limites</translation>
    </message>
    <message>
        <source>Output to activate</source>
        <translation>Sortie à activer</translation>
    </message>
    <message>
        <source>Output to deactivate</source>
        <translation>Sortie à désactiver</translation>
    </message>
    <message>
        <source>Outputs Calendar %1</source>
        <translation>Calendrier des sorties %1</translation>
    </message>
    <message>
        <source>Pairing method :</source>
        <translation>Méthode d&apos;appairage :</translation>
    </message>
    <message>
        <source>Positive Pulse</source>
        <translation>Impulsion positive</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Radio Settings</source>
        <translation>Réglages radio</translation>
    </message>
    <message>
        <source>Reset all counters</source>
        <translation>Remettre tous les compteurs à zéro</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Rising/Falling</source>
        <translation>Les deux</translation>
    </message>
    <message>
        <source>Schedule outputs</source>
        <translation>Programmer les sorties</translation>
    </message>
    <message>
        <source>Send Pulse</source>
        <translation>Envoyer l&apos;impulsion</translation>
    </message>
    <message>
        <source>Setting for the Outputs Calendar n°%1</source>
        <translation>Réglage du calendrier des sorties n°%1</translation>
    </message>
    <message>
        <source>Setting for the shock alarm frame</source>
        <translation>Réglage de la trame d&apos;alarme de choc</translation>
    </message>
    <message>
        <source>Shock Alarm</source>
        <translation>Alarme de choc</translation>
    </message>
    <message>
        <source>Shock alarm</source>
        <translation>Alarme de choc</translation>
    </message>
    <message>
        <source>Statement period</source>
        <translation>Période de relevé</translation>
    </message>
    <message>
        <source>Statement period :</source>
        <translation>Période de relevé :</translation>
    </message>
    <message>
        <source>Temperature :</source>
        <translation>Température :</translation>
    </message>
    <message>
        <source>Temperature offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Temperature offset :</source>
        <translation>Décalage température :</translation>
    </message>
    <message>
        <source>Test outputs</source>
        <translation>Test des sorties</translation>
    </message>
    <message>
        <source>The </source>
        <translation>Le </translation>
    </message>
    <message>
        <source>The setting of input %1 is bad</source>
        <translation>Le réglage de l&apos;entrée %1 est mauvais</translation>
    </message>
    <message>
        <source>Transmission Number</source>
        <translation>Nombre de transmissions</translation>
    </message>
    <message>
        <source>Trigged by</source>
        <translation>Déclenché par</translation>
    </message>
    <message>
        <source>Trigger mode</source>
        <translation>Déclenchement</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>WARNING : configuration will force product to desactivate ADR. Spreading factor will be fixed to SF9. Product range will be decrease using this configuration.  Never use such configuration with operated network. Only private network is advised</source>
        <translation>ATTENTION : cette configuration oblige le produit à désactiver l&apos;ADR. Le facteur d&apos;étalement sera fixé à SF9. La portée du produit sera réduite avec cette configuration.  N&apos;utilisez jamais une telle configuration sur un réseau opéré. Seul un réseau privé est conseillé</translation>
    </message>
    <message>
        <source>WARNING : configuration will force product to desactivate ADR. Spreading factor will be fixed to SF9. Product range will be decrease using this configuration. Never use such configuration with operated network. Only private network is advised</source>
        <translation>ATTENTION : cette configuration oblige le produit à désactiver l&apos;ADR. Le facteur d&apos;étalement sera fixé à SF9. La portée du produit sera réduite avec cette configuration. N&apos;utilisez jamais une telle configuration sur un réseau opéré. Seul un réseau privé est conseillé</translation>
    </message>
    <message>
        <source>Warning !</source>
        <translation>Attention !</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>OrqRailModV2</name>
    <message>
        <source>Serial parameters</source>
        <translation>Paramètres série</translation>
    </message>
    <message>
        <source>RS Type:</source>
        <translation>Type RS :</translation>
    </message>
    <message>
        <source>Baudrates:</source>
        <translation>Débits :</translation>
    </message>
    <message>
        <source>Data bits:</source>
        <translation>Bits de données :</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Parité :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Impaire</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Paire</translation>
    </message>
    <message>
        <source>Stop bits:</source>
        <translation>Bits de stop :</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 bit de stop</translation>
    </message>
    <message>
        <source>2 stop bits</source>
        <translation>2 bits de stop</translation>
    </message>
    <message>
        <source>Other parameters</source>
        <translation>Autres paramètres</translation>
    </message>
    <message>
        <source>Keep alive period:</source>
        <translation>Période de keep alive :</translation>
    </message>
    <message>
        <source>Timeout Modbus:</source>
        <translation>Délai Modbus :</translation>
    </message>
    <message>
        <source>Extended payload </source>
        <translation>Charge utile étendue </translation>
    </message>
    <message>
        <source>Desactivated (49 Bytes of payload)</source>
        <translation>Désactivée (49 octets de charge utile)</translation>
    </message>
    <message>
        <source>Activated (113 Bytes of payload)</source>
        <translation>Activée (113 octets de charge utile)</translation>
    </message>
    <message>
        <source>!!! ADR deactivated. SF fixed to SF9 !!! 
!!! Only use such configuration  in private network !!!</source>
        <translation>!!! ADR désactivé. SF fixé à SF9 !!! 
!!! N&apos;utilisez cette configuration que sur un réseau privé !!!</translation>
    </message>
    <message>
        <source>Radio Settings</source>
        <translation>Réglages radio</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Tout supprimer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Debug Rs</source>
        <translation>Débogage RS</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every hours</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>Extended payload size</source>
        <translation>Taille de charge utile étendue</translation>
    </message>
    <message>
        <source>Bad extended payload size</source>
        <translation>Taille de charge utile étendue incorrecte</translation>
    </message>
    <message>
        <source>Radio parameters</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Bad radio parameters</source>
        <translation>Paramètres radio incorrects</translation>
    </message>
    <message>
        <source>Xev radio mode</source>
        <translation>Mode radio Xev</translation>
    </message>
    <message>
        <source>Bad XEV radio mode</source>
        <translation>Mode radio XEV incorrect</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Configuration radio incorrecte</translation>
    </message>
    <message>
        <source>Radio Load: </source>
        <translation>Charge radio : </translation>
    </message>
    <message>
        <source> bytes per hour available) </source>
        <translation> octets par heure disponibles) </translation>
    </message>
    <message>
        <source> bytes per min  available) </source>
        <translation> octets par min  disponibles) </translation>
    </message>
    <message>
        <source>Modbus frames</source>
        <translation>Trames Modbus</translation>
    </message>
    <message>
        <source>Some frame parameters do not fit the frame records; what did not fit was ignored:

</source>
        <translation>Certains paramètres de trame ne tiennent pas dans leur enregistrement ; ce qui dépassait a été ignoré :

</translation>
    </message>
    <message>
        <source>Delete all frames</source>
        <translation>Supprimer toutes les trames</translation>
    </message>
    <message>
        <source>Are you sure to delete all frames ?</source>
        <translation>Voulez-vous vraiment supprimer toutes les trames ?</translation>
    </message>
    <message>
        <source>No device connected: the Modbus request was not sent.</source>
        <translation>Aucun appareil connecté : la requête Modbus n&apos;a pas été envoyée.</translation>
    </message>
    <message>
        <source>cannot be computed</source>
        <translation>non calculable</translation>
    </message>
    <message>
        <source>a periodic radio frame is sent every 0H 0Min</source>
        <translation>une trame radio périodique est envoyée toutes les 0H 0Min</translation>
    </message>
</context>
<context>
    <name>OrqVexa</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Strain gauge</source>
        <translation>Jauge de contrainte</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <source>Coefficient</source>
        <translation>Coefficient</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>&lt;p&gt;2&lt;sup&gt;%1&lt;/sup&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;2&lt;sup&gt;%1&lt;/sup&gt;&lt;/p&gt;</translation>
    </message>
</context>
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
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Velto Orbiq Configurator</source>
        <translation>Velto Orbiq Configurator</translation>
    </message>
    <message>
        <source> running!</source>
        <translation> en cours d&apos;exécution !</translation>
    </message>
    <message>
        <source> is already running !</source>
        <translation> est déjà en cours d&apos;exécution !</translation>
    </message>
    <message>
        <source>In case of confirmation lacking from the Network Server, the alarm will be repeated %1 time(s) every %2 minute(s) until the frame is confirmed.</source>
        <translation>En l&apos;absence de confirmation du serveur réseau, l&apos;alarme sera répétée %1 fois toutes les %2 minute(s) jusqu&apos;à la confirmation de la trame.</translation>
    </message>
    <message>
        <source> is a tool to setup your ORQ device. Please visit our website on </source>
        <translation> est un outil de configuration de votre appareil ORQ. Visitez notre site web : </translation>
    </message>
    <message>
        <source>. You can contact the </source>
        <translation>. Vous pouvez contacter le support de </translation>
    </message>
    <message>
        <source> support at </source>
        <translation> à l&apos;adresse </translation>
    </message>
    <message>
        <source>. To get more information about your device, please download the documentation from </source>
        <translation>. Pour plus d&apos;informations sur votre appareil, téléchargez la documentation depuis </translation>
    </message>
    <message>
        <source>&lt;h4&gt;Release information : &lt;/h4&gt;&lt;p&gt;</source>
        <translation>&lt;h4&gt;Informations de version : &lt;/h4&gt;&lt;p&gt;</translation>
    </message>
    <message>
        <source>Old ORQ generation supported&lt;br/&gt;</source>
        <translation>Ancienne génération d&apos;ORQ prise en charge&lt;br/&gt;</translation>
    </message>
    <message>
        <source>Build date: </source>
        <translation>Date de compilation : </translation>
    </message>
    <message>
        <source>ORQ Configurator uses the following librairies under </source>
        <translation>ORQ Configurator utilise les bibliothèques suivantes sous </translation>
    </message>
    <message>
        <source>About </source>
        <translation>À propos de </translation>
    </message>
</context>
<context>
    <name>dlgUpdateChecker</name>
    <message>
        <source>No update address is configured.</source>
        <translation>Aucune adresse de mise à jour n&apos;est configurée.</translation>
    </message>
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
<context>
    <name>WdgDataLoggingCfg</name>
    <message>
        <source>every day at %1 h</source>
        <translation>tous les jours à %1 h</translation>
    </message>
    <message>
        <source>statement every %1 h %2 min</source>
        <translation>relevé toutes les %1 h %2 min</translation>
    </message>
    <message>
        <source>%1 sample(s)</source>
        <translation>%1 échantillon(s)</translation>
    </message>
    <message>
        <source>depth %1</source>
        <translation>profondeur %1</translation>
    </message>
    <message>
        <source>logging off</source>
        <translation>enregistrement désactivé</translation>
    </message>
    <message>
        <source>The device holds %1 (%2), which this panel cannot show. It is written back unchanged until you edit these values.</source>
        <translation>L'appareil contient %1 (%2), que ce panneau ne peut pas afficher. Cette valeur est réécrite telle quelle tant que vous ne modifiez pas ces valeurs.</translation>
    </message>
    <message>
        <source>Periods</source>
        <translation>Périodes</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Relevé</translation>
    </message>
    <message>
        <source> H</source>
        <translation> H</translation>
    </message>
    <message>
        <source> Min</source>
        <translation> Min</translation>
    </message>
    <message>
        <source>Every day at</source>
        <translation>Tous les jours à</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Échantillonnage</translation>
    </message>
    <message>
        <source>Samples and Redundancy</source>
        <translation>Échantillons et redondance</translation>
    </message>
    <message>
        <source>Number of samples</source>
        <translation>Nombre d&apos;échantillons</translation>
    </message>
    <message>
        <source>Depth of historic</source>
        <translation>Profondeur d&apos;historique</translation>
    </message>
    <message>
        <source>Warning !</source>
        <translation>Attention !</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>WARNING : configuration will force product to desactivate ADR. Spreading factor will be fixed to SF9. Product range will be decrease using this configuration. Never use such configuration with operated network. Only private network is advised</source>
        <translation>ATTENTION : cette configuration oblige le produit à désactiver l&apos;ADR. Le facteur d&apos;étalement sera fixé à SF9. La portée du produit sera réduite avec cette configuration. N&apos;utilisez jamais une telle configuration sur un réseau opéré. Seul un réseau privé est conseillé</translation>
    </message>
    <message>
        <source>Err: The maximum bytes in frames is null. Call setMaxFrameSize()</source>
        <translation>Err : le nombre maximal d&apos;octets par trame est nul. Appelez setMaxFrameSize()</translation>
    </message>
    <message>
        <source>Err: The maximum frames by hours is null. Call setMaxFramesByHour()</source>
        <translation>Err : le nombre maximal de trames par heure est nul. Appelez setMaxFramesByHour()</translation>
    </message>
    <message>
        <source>Err: Didn&apos;t have way. Call wayAdd()</source>
        <translation>Err : aucune voie. Appelez wayAdd()</translation>
    </message>
    <message>
        <source>Err: Didn&apos;t have number of frame, probably the maximum bytes in frames is too small. Call setMaxFrameSize()</source>
        <translation>Err : aucun nombre de trames, le nombre maximal d&apos;octets par trame est sans doute trop petit. Appelez setMaxFrameSize()</translation>
    </message>
    <message>
        <source>Err: Didn&apos;t have number of sample, probably the maximum bytes in frames is too small. Call setMaxFrameSize()</source>
        <translation>Err : aucun nombre d&apos;échantillons, le nombre maximal d&apos;octets par trame est sans doute trop petit. Appelez setMaxFrameSize()</translation>
    </message>
    <message>
        <source>Err: Didn&apos;t have number of historic, probably the maximum bytes in frames is too small. Call setMaxFrameSize()</source>
        <translation>Err : aucune profondeur d&apos;historique, le nombre maximal d&apos;octets par trame est sans doute trop petit. Appelez setMaxFrameSize()</translation>
    </message>
    <message>
        <source>%1 way of %2 sample(s), sampling at %3h, %4m and %5s with a historic depth %6 will be send every at %7h and %8m in %9 frame(s).</source>
        <translation>%1 voie(s) de %2 échantillon(s), échantillonnées toutes les %3h, %4m et %5s avec une profondeur d&apos;historique de %6, seront envoyées toutes les %7h et %8m en %9 trame(s).</translation>
    </message>
</context>
<context>
    <name>WdgRailModTreeViewModbusFrameV2</name>
    <message>
        <source>Add network and modbus frame</source>
        <translation>Ajouter une trame radio et Modbus</translation>
    </message>
    <message>
        <source>Edit modbus frame</source>
        <translation>Modifier la trame Modbus</translation>
    </message>
    <message>
        <source>Add modbus frame</source>
        <translation>Ajouter une trame Modbus</translation>
    </message>
    <message>
        <source>Delete frame</source>
        <translation>Supprimer la trame</translation>
    </message>
    <message>
        <source>Test modbus frame (Debug Rs)</source>
        <translation>Tester la trame Modbus (débogage RS)</translation>
    </message>
    <message>
        <source>Byte used: </source>
        <translation>Octets utilisés : </translation>
    </message>
    <message>
        <source>Read Coils (0x01)</source>
        <translation>Lecture de bobines (0x01)</translation>
    </message>
    <message>
        <source>Read Discrete Inputs (0x02)</source>
        <translation>Lecture d&apos;entrées discrètes (0x02)</translation>
    </message>
    <message>
        <source>Read Holding Register (0x03)</source>
        <translation>Lecture de registre de maintien (0x03)</translation>
    </message>
    <message>
        <source>Read Input Register (0x04)</source>
        <translation>Lecture de registre d&apos;entrée (0x04)</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>périodique</translation>
    </message>
    <message>
        <source>Conditional</source>
        <translation>conditionnel</translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation>programmé</translation>
    </message>
    <message>
        <source>Read Coils</source>
        <translation>Lecture de bobines</translation>
    </message>
    <message>
        <source>Read Discrete Inputs</source>
        <translation>Lecture d&apos;entrées discrètes</translation>
    </message>
    <message>
        <source>Holding Register</source>
        <translation>de maintien</translation>
    </message>
    <message>
        <source>Input Register</source>
        <translation>d&apos;entrée</translation>
    </message>
    <message>
        <source>Rising/Falling</source>
        <translation>Montant/Descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Chaque heure</translation>
    </message>
    <message>
        <source>Too many Modbus frames</source>
        <translation>Trop de trames Modbus</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, maximum number of Modbus frame has been reached !</source>
        <translation>Impossible d&apos;ajouter une trame : le nombre maximal de trames Modbus est atteint !</translation>
    </message>
    <message>
        <source>Maximum Load</source>
        <translation>Charge maximale</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, maximum load capacity has been reached !</source>
        <translation>Impossible d&apos;ajouter une trame : la charge radio maximale est atteinte !</translation>
    </message>
    <message>
        <source>Too modbus frames</source>
        <translation>Trames Modbus trop nombreuses</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : le nombre maximal de trames est atteint !</translation>
    </message>
    <message>
        <source>Radio frame is full</source>
        <translation>La trame radio est pleine</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum accumulate register of radio frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : la trame radio ne peut plus recevoir de registres !</translation>
    </message>
    <message>
        <source>Error configuration</source>
        <translation>Erreur de configuration</translation>
    </message>
    <message>
        <source>The configuration of the frame is bad, ther are %1 too many regsiters ! The configuration from device is probably wrong. This frame will be delete.</source>
        <translation>La configuration de la trame est incorrecte : %1 octets de trop ! La configuration lue dans l&apos;appareil est probablement erronée. Cette trame va être supprimée.</translation>
    </message>
    <message>
        <source>Quantity out of range</source>
        <translation>Quantité hors limites</translation>
    </message>
    <message>
        <source>A Modbus frame reads 1 to 255 registers or bits; %1 cannot be stored. Nothing was changed.</source>
        <translation>Une trame Modbus lit de 1 à 255 registres ou bits ; %1 ne peut pas être enregistré. Rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>Parameter %1 is no Modbus frame and was ignored.</source>
        <translation>Le paramètre %1 n&apos;est pas une trame Modbus et a été ignoré.</translation>
    </message>
</context>
<context>
    <name>WdgSensorWayCfg</name>
    <message>
        <source>Modes</source>
        <translation>Modes</translation>
    </message>
    <message>
        <source>Periodical</source>
        <translation>Périodique</translation>
    </message>
    <message>
        <source>Data Logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Energy saver</source>
        <translation>Économie d&apos;énergie</translation>
    </message>
    <message>
        <source>Periods</source>
        <translation>Périodes</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Relevé</translation>
    </message>
    <message>
        <source> H</source>
        <translation> H</translation>
    </message>
    <message>
        <source> Min</source>
        <translation> Min</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Échantillonnage</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hystérésis</translation>
    </message>
    <message>
        <source>+/- </source>
        <translation>+/- </translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>Delta</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Étalonnage</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>wdgAQLedTholdCfg</name>
    <message>
        <source>Configuration of LED zones</source>
        <translation>Configuration des zones de la LED</translation>
    </message>
    <message>
        <source>(according to CO2 level in PPM)</source>
        <translation>(selon le taux de CO2 en PPM)</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>Excellent</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Bon</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Mauvais</translation>
    </message>
</context>
<context>
    <name>wdgOutCalendar</name>
    <message>
        <source>Program number</source>
        <translation>Numéro de programme</translation>
    </message>
    <message>
        <source>Program active on :</source>
        <translation>Programme actif le :</translation>
    </message>
    <message>
        <source>Start time &lt;b&gt;(UTC)&lt;/b&gt;</source>
        <translation>Heure de début &lt;b&gt;(UTC)&lt;/b&gt;</translation>
    </message>
    <message>
        <source> H</source>
        <translation> H</translation>
    </message>
    <message>
        <source> Min</source>
        <translation> Min</translation>
    </message>
    <message>
        <source>Stop time &lt;b&gt;(UTC)&lt;/b&gt;</source>
        <translation>Heure de fin &lt;b&gt;(UTC)&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Lundi</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Mardi</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mercredi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Jeudi</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Vendredi</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samedi</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Dimanche</translation>
    </message>
</context>
<context>
    <name>WdgMain</name>
    <message>
        <source>When a device is connected through USB the device configuration page is automatically loaded.
In Bluetooth, first connect to a device among detected devices to load the configuration page.</source>
        <translation>Quand un équipement est connecté en USB, sa page de configuration se charge automatiquement.
En Bluetooth, connectez-vous d&apos;abord à un équipement parmi ceux détectés pour charger sa page de configuration.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Connect your device &lt;/span&gt;&lt;img src=&quot;:/MainWindow/img/help_small.png&quot; width=&quot;18&quot; height=&quot;18&quot;/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Connectez l&apos;équipement &lt;/span&gt;&lt;img src=&quot;:/MainWindow/img/help_small.png&quot; width=&quot;18&quot; height=&quot;18&quot;/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>        OR        </source>
        <translation>        OU        </translation>
    </message>
    <message>
        <source>Offline mode allows to create and save configurations files to load in your device fleet 
or create downlink frames to configure your device remotely.</source>
        <translation>Le mode hors ligne permet de créer et d&apos;enregistrer des fichiers de configuration à charger dans votre parc d&apos;équipements 
ou de créer des trames descendantes pour configurer votre équipement à distance.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;No devices around? &lt;img src=&quot;:/MainWindow/img/help_small.png&quot; width=&quot;18&quot; height=&quot;18&quot;/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aucun équipement ? &lt;img src=&quot;:/MainWindow/img/help_small.png&quot; width=&quot;18&quot; height=&quot;18&quot;/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:9pt;&quot;&gt;Select a device in the right list&lt;br/&gt;to start offline mode&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:9pt;&quot;&gt;Choisissez un modèle à droite&lt;br/&gt;pour le mode hors ligne&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>WdgOrq</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Default from ORQ</source>
        <translation>Défaut depuis l&apos;ORQ</translation>
    </message>
    <message>
        <source>Reload from ORQ</source>
        <translation>Relire depuis l&apos;ORQ</translation>
    </message>
    <message>
        <source>Apply to ORQ</source>
        <translation>Appliquer à l&apos;ORQ</translation>
    </message>
</context>
<context>
    <name>WdgOrqVirtual</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Reload from file</source>
        <translation>Relire depuis le fichier</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Enregistrer dans le fichier</translation>
    </message>
</context>
<context>
    <name>WdgPickOrqDevice</name>
    <message>
        <source>Technologies :</source>
        <translation>Technologies :</translation>
    </message>
    <message>
        <source>Sub type :</source>
        <translation>Sous-type :</translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source>Reference :</source>
        <translation>Référence :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>DeviceExchange</name>
    <message>
        <source>The device did not answer in time, and the tool can no longer tell which of its answers belongs to which request: nothing was sent. Please disconnect and reconnect your device.</source>
        <translation>L&apos;appareil n&apos;a pas répondu à temps, et l&apos;outil ne sait plus à quelle demande appartient chacune de ses réponses : rien n&apos;a été envoyé. Veuillez déconnecter puis reconnecter votre appareil.</translation>
    </message>
    <message>
        <source>The device did not answer in time, and the tool can no longer tell which of its answers belongs to which request. It asked the device for its identity to put the link back in step, but the device did not give it back in time: nothing was sent. Please retry, or disconnect and reconnect your device.</source>
        <translation>L&apos;appareil n&apos;a pas répondu à temps, et l&apos;outil ne sait plus à quelle demande appartient chacune de ses réponses. Il a demandé à l&apos;appareil son identité pour remettre la liaison en phase, mais l&apos;appareil ne l&apos;a pas renvoyée à temps : rien n&apos;a été envoyé. Veuillez réessayer, ou déconnecter puis reconnecter votre appareil.</translation>
    </message>
    <message>
        <source>Another device answers on this link: it is not the device this page was opened for, and nothing was sent to it. Please disconnect and reconnect your device.</source>
        <translation>Un autre appareil répond sur cette liaison : ce n&apos;est pas l&apos;appareil pour lequel cette page a été ouverte, et rien ne lui a été envoyé. Veuillez déconnecter puis reconnecter votre appareil.</translation>
    </message>
</context>
<context>
    <name>OrqObject</name>
    <message>
        <source>Refused: wait until the operation under way has ended.</source>
        <translation>Refusé : attendez la fin de l&apos;opération en cours.</translation>
    </message>
    <message>
        <source>Open radio-module terminal, has failed !</source>
        <translation>L&apos;ouverture du terminal du module radio a échoué !</translation>
    </message>
    <message>
        <source>Communication error</source>
        <translation>Erreur de communication</translation>
    </message>
    <message>
        <source>Can&apos;t get the buffer size from orq device. Please disconnect the orq and retry, or update the firmware.</source>
        <translation>Impossible d&apos;obtenir la taille du tampon de l&apos;appareil orq. Veuillez déconnecter l&apos;orq et réessayer, ou mettre à jour le micrologiciel.</translation>
    </message>
    <message>
        <source>Can&apos;t get information about orq device. Please disconnect the orq and retry, or update the firmware.</source>
        <translation>Impossible d&apos;obtenir les informations de l&apos;appareil orq. Veuillez déconnecter l&apos;orq et réessayer, ou mettre à jour le micrologiciel.</translation>
    </message>
    <message>
        <source>Check parameters</source>
        <translation>Vérification des paramètres</translation>
    </message>
    <message>
        <source>Some parameters of the device are unknown in the current version of this software (version %1). There is probably a newer version available.
Please, update this software!

List of the unknown parameters: </source>
        <translation>Certains paramètres de l&apos;appareil sont inconnus de la version actuelle de ce logiciel (version %1). Une version plus récente est probablement disponible.
Veuillez mettre à jour ce logiciel !

Liste des paramètres inconnus : </translation>
    </message>
    <message>
        <source>Communication warning</source>
        <translation>Avertissement de communication</translation>
    </message>
    <message>
        <source>Command or configuration not acknowledged !</source>
        <translation>Commande ou configuration non acquittée !</translation>
    </message>
    <message>
        <source>The device returns error code: Framing error !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : erreur de trame !</translation>
    </message>
    <message>
        <source>The device returns error code: Unknown command !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : commande inconnue !</translation>
    </message>
    <message>
        <source>The device returns error code: Unknown parameters !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : paramètres inconnus !</translation>
    </message>
    <message>
        <source>The device returns error code: Can&apos;t run command !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : impossible d&apos;exécuter la commande !</translation>
    </message>
    <message>
        <source>The device returns error code: Bad size or index of buffered parameter !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : taille ou index de paramètre bufferisé incorrect !</translation>
    </message>
    <message>
        <source>The device returns error code: Unknown error code !</source>
        <translation>L&apos;appareil renvoie le code d&apos;erreur : code d&apos;erreur inconnu !</translation>
    </message>
    <message>
        <source>Communication warning from device</source>
        <translation>Avertissement de communication de l&apos;appareil</translation>
    </message>
    <message>
        <source>Load configuration failed !</source>
        <translation>Échec du chargement de la configuration !</translation>
    </message>
    <message>
        <source>No/Bad response from device! Please retry to load the configuration or disconnect and reconnect your device.</source>
        <translation>Pas de réponse ou réponse incorrecte de l&apos;appareil ! Veuillez réessayer de charger la configuration ou déconnecter puis reconnecter votre appareil.</translation>
    </message>
    <message>
        <source>Load configuration from %1, has failed !</source>
        <translation>Le chargement de la configuration depuis %1 a échoué !</translation>
    </message>
    <message>
        <source>Load configuration from %1, is uncompleted !</source>
        <translation>Le chargement de la configuration depuis %1 est incomplet !</translation>
    </message>
    <message>
        <source>Load configuration from %1, has succeeded !</source>
        <translation>Le chargement de la configuration depuis %1 a réussi !</translation>
    </message>
    <message>
        <source>Apply configuration refused !</source>
        <translation>Application de la configuration refusée !</translation>
    </message>
    <message>
        <source>The configuration was never read from this device: an Apply would write values the device may not hold. Please reload the configuration first.</source>
        <translation>La configuration n&apos;a jamais été lue depuis cet appareil : l&apos;appliquer écrirait des valeurs que l&apos;appareil n&apos;a peut-être pas. Veuillez d&apos;abord recharger la configuration.</translation>
    </message>
    <message>
        <source>Apply configuration uncompleted !</source>
        <translation>Application de la configuration incomplète !</translation>
    </message>
    <message>
        <source>These parameters were not sent: they were neither read from this device in a form this page shows, nor loaded from a file or frames.

</source>
        <translation>Ces paramètres n&apos;ont pas été envoyés : ils n&apos;ont été ni lus depuis cet appareil sous une forme que cette page affiche, ni chargés depuis un fichier ou des trames.

</translation>
    </message>
    <message>
        <source>Apply configuration to %1, is uncompleted !</source>
        <translation>L&apos;application de la configuration à %1 est incomplète !</translation>
    </message>
    <message>
        <source>Apply configuration failed !</source>
        <translation>Échec de l&apos;application de la configuration !</translation>
    </message>
    <message>
        <source>No/Bad response from device! Please retry to apply the configuration.</source>
        <translation>Pas de réponse ou réponse incorrecte de l&apos;appareil ! Veuillez réessayer d&apos;appliquer la configuration.</translation>
    </message>
    <message>
        <source>Apply configuration to %1, has failed !</source>
        <translation>L&apos;application de la configuration à %1 a échoué !</translation>
    </message>
    <message>
        <source>    - Unknown parameters (</source>
        <translation>    - Paramètres inconnus (</translation>
    </message>
    <message>
        <source>failed !
</source>
        <translation>échec !
</translation>
    </message>
    <message>
        <source>Apply configuration to %1, has succeeded !</source>
        <translation>L&apos;application de la configuration à %1 a réussi !</translation>
    </message>
    <message>
        <source>Apply configuration failed</source>
        <translation>Échec de l&apos;application de la configuration</translation>
    </message>
    <message>
        <source>Some parameter of the configuration as failed:

</source>
        <translation>Certains paramètres de la configuration ont échoué :

</translation>
    </message>
    <message>
        <source>Default configuration from %1, has succeeded !</source>
        <translation>La restauration de la configuration par défaut de %1 a réussi !</translation>
    </message>
    <message>
        <source>Default configuration failed !</source>
        <translation>Échec de la configuration par défaut !</translation>
    </message>
    <message>
        <source>An error as occurred from restoration !</source>
        <translation>Une erreur est survenue lors de la restauration !</translation>
    </message>
    <message>
        <source>Default configuration from %1, has failed !</source>
        <translation>La restauration de la configuration par défaut de %1 a échoué !</translation>
    </message>
    <message>
        <source>Device unknown</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>The device connected is no recognized of &apos;</source>
        <translation>L&apos;appareil connecté n&apos;est pas reconnu par &apos;</translation>
    </message>
    <message>
        <source>in version </source>
        <translation>en version </translation>
    </message>
    <message>
        <source>There is probably a newer version.</source>
        <translation>Il existe probablement une version plus récente.</translation>
    </message>
    <message>
        <source>Please, disconnect your ORQ and upgrade you version!</source>
        <translation>Veuillez déconnecter votre ORQ et mettre à jour votre version !</translation>
    </message>
    <message>
        <source>The device connected is not recognized in the current version of this software (version %1). There is probably a newer version available.
Please, disconnect your ORQ and update this software!

%2</source>
        <translation>L&apos;appareil connecté n&apos;est pas reconnu par la version actuelle de ce logiciel (version %1). Une version plus récente est probablement disponible.
Veuillez déconnecter votre ORQ et mettre à jour ce logiciel !

%2</translation>
    </message>
    <message>
        <source>Import %1 parameters from %2 frames, has uncompleted !</source>
        <translation>Import de %1 paramètres depuis %2 trames, incomplet !</translation>
    </message>
    <message>
        <source>Import %1 parameters from %2 frames, has succeeded !</source>
        <translation>Import de %1 paramètres depuis %2 trames, réussi !</translation>
    </message>
    <message>
        <source>Import %1 parameters from %2 frames, has failed !</source>
        <translation>Import de %1 paramètres depuis %2 trames, échoué !</translation>
    </message>
    <message>
        <source>Import frames</source>
        <translation>Importer des trames</translation>
    </message>
    <message>
        <source>The frames hold an invalid parameter &apos;%1&apos;! The frames can&apos;t be imported.</source>
        <translation>Les trames contiennent un paramètre invalide &apos;%1&apos; ! Les trames ne peuvent pas être importées.</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>Can&apos;t write file &apos;%1&apos;!</source>
        <translation>Impossible d&apos;écrire le fichier &apos;%1&apos; !</translation>
    </message>
    <message>
        <source>Save configuration to &apos;%1&apos; has failed !</source>
        <translation>L&apos;enregistrement de la configuration dans &apos;%1&apos; a échoué !</translation>
    </message>
    <message>
        <source>Save configuration to &apos;%1&apos; has succeeded !</source>
        <translation>L&apos;enregistrement de la configuration dans &apos;%1&apos; a réussi !</translation>
    </message>
    <message>
        <source>Export frames refused !</source>
        <translation>Export des trames refusé !</translation>
    </message>
    <message>
        <source>The configuration was never read from this device: the frames would hold values the device may not hold. Please reload the configuration first.</source>
        <translation>La configuration n&apos;a jamais été lue depuis cet appareil : les trames contiendraient des valeurs que l&apos;appareil n&apos;a peut-être pas. Veuillez d&apos;abord recharger la configuration.</translation>
    </message>
    <message>
        <source>Import frames uncompleted !</source>
        <translation>Import des trames incomplet !</translation>
    </message>
    <message>
        <source>These parameters of the frames are not taken by this page and are not imported:

</source>
        <translation>Ces paramètres des trames ne sont pas pris par cette page et ne sont pas importés :

</translation>
    </message>
    <message>
        <source>Load configuration uncompleted !</source>
        <translation>Chargement de la configuration incomplet !</translation>
    </message>
    <message>
        <source>These parameters of the file &apos;%1&apos; are not taken by this page and are not loaded:

</source>
        <translation>Ces paramètres du fichier &apos;%1&apos; ne sont pas pris par cette page et ne sont pas chargés :

</translation>
    </message>
    <message>
        <source>Export frames uncompleted !</source>
        <translation>Export des trames incomplet !</translation>
    </message>
    <message>
        <source>These parameters are not in the frames: this page does not know what the device holds there.

</source>
        <translation>Ces paramètres ne sont pas dans les trames : cette page ne sait pas ce que l&apos;appareil contient pour eux.

</translation>
    </message>
    <message>
        <source>Save configuration refused !</source>
        <translation>Enregistrement de la configuration refusé !</translation>
    </message>
    <message>
        <source>The configuration was never read from this device: the file would hold values the device may not hold. Please reload the configuration first.</source>
        <translation>La configuration n&apos;a jamais été lue depuis cet appareil : le fichier contiendrait des valeurs que l&apos;appareil n&apos;a peut-être pas. Veuillez d&apos;abord recharger la configuration.</translation>
    </message>
    <message>
        <source>These parameters were not saved: this page does not know what the device holds there.

</source>
        <translation>Ces paramètres n&apos;ont pas été enregistrés : cette page ne sait pas ce que l&apos;appareil contient pour eux.

</translation>
    </message>
    <message>
        <source>Save configuration uncompleted !</source>
        <translation>Enregistrement de la configuration incomplet !</translation>
    </message>
    <message>
        <source>Save configuration to &apos;%1&apos; is uncompleted !</source>
        <translation>L&apos;enregistrement de la configuration dans &apos;%1&apos; est incomplet !</translation>
    </message>
    <message>
        <source>These parameters of the file or frames were not sent: this page does not write them.

</source>
        <translation>Ces paramètres du fichier ou des trames n&apos;ont pas été envoyés : cette page ne les écrit pas.

</translation>
    </message>
    <message>
        <source>Can&apos;t open file &apos;%1&apos;!</source>
        <translation>Impossible d&apos;ouvrir le fichier &apos;%1&apos; !</translation>
    </message>
    <message>
        <source>Error file</source>
        <translation>Fichier erroné</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; don&apos;t has main section or %2 section! The file is uncompleted and can&apos;t be loaded.</source>
        <translation>Le fichier &apos;%1&apos; n&apos;a pas de section main ou de section %2 ! Le fichier est incomplet et ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>Load configuration from &apos;%1&apos; has failed !</source>
        <translation>Le chargement de la configuration depuis &apos;%1&apos; a échoué !</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; don&apos;t has %2 section! The file is uncompleted and can&apos;t loaded.</source>
        <translation>Le fichier &apos;%1&apos; n&apos;a pas de section %2 ! Le fichier est incomplet et ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>No ORQ matched</source>
        <translation>ORQ non correspondant</translation>
    </message>
    <message>
        <source>The specified file is for ORQ &apos;%1&apos;, your present ORQ is &apos;%2&apos;.</source>
        <translation>Le fichier indiqué est pour l&apos;ORQ &apos;%1&apos;, votre ORQ actuel est &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>You must specifies or connect the same ORQ type.</source>
        <translation>Vous devez indiquer ou connecter le même type d&apos;ORQ.</translation>
    </message>
    <message>
        <source>No NEB matched</source>
        <translation>NEB non correspondant</translation>
    </message>
    <message>
        <source>The specified file is for NEB &apos;%1&apos;, your present NEB is &apos;%2&apos;.</source>
        <translation>Le fichier indiqué est pour le NEB &apos;%1&apos;, votre NEB actuel est &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>You must specifies or connect the same NEB type.</source>
        <translation>Vous devez indiquer ou connecter le même type de NEB.</translation>
    </message>
    <message>
        <source>Do you want to processes opening file anyway ?</source>
        <translation>Voulez-vous quand même ouvrir le fichier ?</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; don&apos;t have a parameters! The file is uncompleted and can&apos;t loaded.</source>
        <translation>Le fichier &apos;%1&apos; ne contient aucun paramètre ! Le fichier est incomplet et ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; holds an invalid parameter &apos;%2&apos;! The file can&apos;t be loaded.</source>
        <translation>Le fichier &apos;%1&apos; contient un paramètre invalide &apos;%2&apos; ! Le fichier ne peut pas être chargé.</translation>
    </message>
</context>
<context>
    <name>DlgMakeFrames</name>
    <message>
        <source>Export frames</source>
        <translation>Exporter des trames</translation>
    </message>
    <message>
        <source>Import frames</source>
        <translation>Importer des trames</translation>
    </message>
</context>
<context>
    <name>DlgUartTerm</name>
    <message>
        <source>Neb terminal</source>
        <translation>Terminal Neb</translation>
    </message>
</context>
<context>
    <name>WdgDeviceUpdater</name>
    <message>
        <source>Close Tool</source>
        <translation>Fermer l&apos;outil</translation>
    </message>
    <message>
        <source>Updater Tool</source>
        <translation>Outil de mise à jour</translation>
    </message>
    <message>
        <source>List of Available update</source>
        <translation>Liste des mises à jour disponibles</translation>
    </message>
    <message>
        <source>Binaire DS30 (*.hex)</source>
        <translation>Binaire DS30 (*.hex)</translation>
    </message>
    <message>
        <source>ST Ymodem (*.sfb)</source>
        <translation>ST Ymodem (*.sfb)</translation>
    </message>
    <message>
        <source>S-record (*.srec)</source>
        <translation>S-record (*.srec)</translation>
    </message>
    <message>
        <source>Firmware files (*.hex *.srec *.sfb)</source>
        <translation>Fichiers firmware (*.hex *.srec *.sfb)</translation>
    </message>
    <message>
        <source>Firmware : </source>
        <translation>Firmware : </translation>
    </message>
    <message>
        <source>Bootloader : </source>
        <translation>Bootloader : </translation>
    </message>
    <message>
        <source>Select Firmware to load</source>
        <translation>Sélectionner le firmware à charger</translation>
    </message>
    <message>
        <source>This bootloader is reached over Bluetooth LE only: connect to the device over Bluetooth LE to update it.</source>
        <translation>Ce bootloader ne se joint qu&apos;en Bluetooth LE : connectez-vous à l&apos;appareil en Bluetooth LE pour le mettre à jour.</translation>
    </message>
    <message>
        <source>Ble Connection failed. Please retry.</source>
        <translation>Échec de la connexion Ble. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>This kind of bootloader with ORQ is not supported</source>
        <translation>Ce type de bootloader n&apos;est pas pris en charge pour l&apos;ORQ</translation>
    </message>
    <message>
        <source>This kind of bootloader with NEB-BLE is not supported</source>
        <translation>Ce type de bootloader n&apos;est pas pris en charge pour le NEB-BLE</translation>
    </message>
</context>
<context>
    <name>wdgAutoCfg</name>
    <message>
        <source>Close Tool</source>
        <translation>Fermer l&apos;outil</translation>
    </message>
    <message>
        <source>Auto Config Tool</source>
        <translation>Outil de configuration automatique</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>%1-Device</source>
        <translation>Équipement %1</translation>
    </message>
    <message>
        <source>Select a %1 config file</source>
        <translation>Sélectionnez un fichier de configuration %1</translation>
    </message>
    <message>
        <source>Open %1 config</source>
        <translation>Ouvrir une configuration %1</translation>
    </message>
    <message>
        <source>%1 config file (*.oqf);;All Files (*)</source>
        <translation>Fichier de configuration %1 (*.oqf);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>Can&apos;t open file &apos;%1&apos;!</source>
        <translation>Impossible d&apos;ouvrir le fichier &apos;%1&apos; !</translation>
    </message>
    <message>
        <source>No %1 name found</source>
        <translation>Aucun nom %1 trouvé</translation>
    </message>
    <message>
        <source>No %1 name found in the file &apos;%2&apos;!</source>
        <translation>Aucun nom %1 trouvé dans le fichier &apos;%2&apos; !</translation>
    </message>
    <message>
        <source>Connect %1 device</source>
        <translation>Connectez un équipement %1</translation>
    </message>
    <message>
        <source>Disconnect %1 device</source>
        <translation>Déconnectez l&apos;équipement %1</translation>
    </message>
    <message>
        <source>successful</source>
        <translation>réussie</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échouée</translation>
    </message>
    <message>
        <source>refused: %1</source>
        <translation>refusés : %1</translation>
    </message>
    <message>
        <source>not sent: %1</source>
        <translation>non envoyés : %1</translation>
    </message>
    <message>
        <source>not written by this page: %1</source>
        <translation>non écrits par cette page : %1</translation>
    </message>
</context>
<context>
    <name>WdgGeneralCfg</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Keep alive period</source>
        <translation>Période de keep alive</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every hour</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>If Disabled, the LED won&apos;t blink in EXPLOITATION mode. If enabled the LED will blink during sending process and during alarm process</source>
        <translation>Si désactivée, la LED ne clignote pas en mode EXPLOITATION. Si activée, la LED clignote pendant les envois et pendant les alarmes</translation>
    </message>
    <message>
        <source>LED Flashing</source>
        <translation>Clignotement de la LED</translation>
    </message>
    <message>
        <source>Alarm ack</source>
        <translation>Acquittement des alarmes</translation>
    </message>
    <message>
        <source>Number of retries :</source>
        <translation>Nombre de répétitions :</translation>
    </message>
    <message>
        <source>Period between retries (min) : </source>
        <translation>Période entre répétitions (min) : </translation>
    </message>
    <message>
        <source>Repeated Alarm is not Available on the product</source>
        <translation>La répétition des alarmes n&apos;est pas disponible sur ce produit</translation>
    </message>
    <message>
        <source>Once every 10 mins</source>
        <translation>Une fois toutes les 10 min</translation>
    </message>
</context>
<context>
    <name>WdgThresholdBativCfg</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hystérésis</translation>
    </message>
    <message>
        <source>+/- </source>
        <translation>+/- </translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Fast Tx period</source>
        <translation>Période d&apos;émission rapide</translation>
    </message>
    <message>
        <source>Tx Period</source>
        <translation>Période d&apos;émission</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Sampling Period</source>
        <translation>Période d&apos;échantillonnage</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Average calculation Period</source>
        <translation>Période de calcul de la moyenne</translation>
    </message>
</context>
<context>
    <name>WdgThresholdCfg</name>
    <message>
        <source>limits that contradict each other (high %1, low %2, hysteresis %3)</source>
        <translation>des limites contradictoires (haut %1, bas %2, hystérésis %3)</translation>
    </message>
    <message>
        <source>high %1</source>
        <translation>haut %1</translation>
    </message>
    <message>
        <source>low %1</source>
        <translation>bas %1</translation>
    </message>
    <message>
        <source>hysteresis %1</source>
        <translation>hystérésis %1</translation>
    </message>
    <message>
        <source>duration %1</source>
        <translation>durée %1</translation>
    </message>
    <message>
        <source>fast TX period %1 min</source>
        <translation>période TX rapide %1 min</translation>
    </message>
    <message>
        <source>dead time %1 min</source>
        <translation>temps mort %1 min</translation>
    </message>
    <message>
        <source>The device holds %1, which this panel cannot show. It is written back unchanged until you edit it.</source>
        <translation>L'appareil contient %1, que ce panneau ne peut pas afficher. Cette valeur est réécrite telle quelle tant que vous ne la modifiez pas.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Delta Mode</source>
        <translation>Mode delta</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hystérésis</translation>
    </message>
    <message>
        <source>+/- </source>
        <translation>+/- </translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Fast TX period</source>
        <translation>Émission rapide</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Dead Time</source>
        <translation>Temps mort</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
</context>
<context>
    <name>WdgTimeStamp</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>No Date</source>
        <translation>Pas de date</translation>
    </message>
    <message>
        <source>Date Offset (in sec)</source>
        <translation>Décalage de la date (en s)</translation>
    </message>
</context>
<context>
    <name>WdgScanBle</name>
    <message>
        <source>Bluetooth detected devices</source>
        <translation>Appareils Bluetooth détectés</translation>
    </message>
    <message>
        <source>Ble Connection</source>
        <translation>Connexion BLE</translation>
    </message>
    <message>
        <source>Refresh Bluetooth scan</source>
        <translation>Relancer la recherche Bluetooth</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Scanning ...</source>
        <translation>Recherche ...</translation>
    </message>
    <message>
        <source>Connection In progress ...</source>
        <translation>Connexion en cours ...</translation>
    </message>
    <message>
        <source>No Bluetooth adapter</source>
        <translation>Aucun adaptateur Bluetooth</translation>
    </message>
    <message>
        <source>Bluetooth is off</source>
        <translation>Bluetooth désactivé</translation>
    </message>
    <message>
        <source>Bluetooth scan failed</source>
        <translation>Échec de la recherche Bluetooth</translation>
    </message>
</context>
<context>
    <name>DlgConfigMQTT</name>
    <message>
        <source>MQTT configuration</source>
        <translation>Configuration MQTT</translation>
    </message>
</context>
<context>
    <name>WdgConfigMQTT</name>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>IP address or domain name</source>
        <translation>Adresse IP ou nom de domaine</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Auto (8883 when using encryption, 1883 otherwise)</source>
        <translation>Auto (8883 avec chiffrement, 1883 sinon)</translation>
    </message>
    <message>
        <source>Client ID</source>
        <translation>Identifiant client</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Publish topic</source>
        <translation>Sujet de publication</translation>
    </message>
    <message>
        <source>Subscribe topic</source>
        <translation>Sujet d&apos;abonnement</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Authority Certificate</source>
        <translation>Certificat d&apos;autorité</translation>
    </message>
    <message>
        <source>Mandatory when using encryption</source>
        <translation>Obligatoire avec chiffrement</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>Charger un fichier</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Client Certificate</source>
        <translation>Certificat client</translation>
    </message>
    <message>
        <source>Client Key</source>
        <translation>Clé client</translation>
    </message>
    <message>
        <source>[Binary file of %1 bytes: it cannot be shown as text and is kept exactly as it is. Load a file, or type a text in place of this note, to replace it.]</source>
        <translation>[Fichier binaire de %1 octets : il ne peut pas être affiché comme texte et est gardé tel quel. Chargez un fichier, ou tapez un texte à la place de cette note, pour le remplacer.]</translation>
    </message>
    <message>
        <source>Configuration error</source>
        <translation>Erreur de configuration</translation>
    </message>
    <message>
        <source>The MQTT configuration cannot be parsed.</source>
        <translation>La configuration MQTT ne peut pas être lue.</translation>
    </message>
    <message>
        <source>Select file to load</source>
        <translation>Choisir le fichier à charger</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>Cannot load this file.</source>
        <translation>Impossible de charger ce fichier.</translation>
    </message>
    <message>
        <source>Select file to save</source>
        <translation>Choisir le fichier à enregistrer</translation>
    </message>
    <message>
        <source>Cannot save to this file.</source>
        <translation>Impossible d&apos;enregistrer dans ce fichier.</translation>
    </message>
</context>
<context>
    <name>WdgRadioCfg</name>
    <message>
        <source>Radio Mode</source>
        <translation>Mode radio</translation>
    </message>
    <message>
        <source>MQTT Config</source>
        <translation>Config MQTT</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Sigfox Zone</source>
        <translation>Zone Sigfox</translation>
    </message>
    <message>
        <source>Radio Channel</source>
        <translation>Canal radio</translation>
    </message>
    <message>
        <source>LoRaWAN</source>
        <translation>LoRaWAN</translation>
    </message>
    <message>
        <source>Sigfox</source>
        <translation>Sigfox</translation>
    </message>
    <message>
        <source>LTEM / NB-IOT</source>
        <translation>LTEM / NB-IOT</translation>
    </message>
    <message>
        <source>Mode Local (LoRa P2P)</source>
        <translation>Mode local (LoRa P2P)</translation>
    </message>
    <message>
        <source>Mode Local (Modulation FSK)</source>
        <translation>Mode local (modulation FSK)</translation>
    </message>
    <message>
        <source>Mode Compat Lora/LoraWan Repeater</source>
        <translation>Répéteur compat Lora/LoraWan</translation>
    </message>
    <message>
        <source>Mode Compat FSK/Sigfox Repeater</source>
        <translation>Répéteur compat FSK/Sigfox</translation>
    </message>
    <message>
        <source>Class A</source>
        <translation>Classe A</translation>
    </message>
    <message>
        <source>Class C</source>
        <translation>Classe C</translation>
    </message>
    <message>
        <source>RCZ1</source>
        <translation>RCZ1</translation>
    </message>
    <message>
        <source>RCZ2</source>
        <translation>RCZ2</translation>
    </message>
    <message>
        <source>RCZ3A</source>
        <translation>RCZ3A</translation>
    </message>
    <message>
        <source>RCZ3C</source>
        <translation>RCZ3C</translation>
    </message>
    <message>
        <source>RCZ4</source>
        <translation>RCZ4</translation>
    </message>
    <message>
        <source>RCZ5</source>
        <translation>RCZ5</translation>
    </message>
    <message>
        <source>RCZ6</source>
        <translation>RCZ6</translation>
    </message>
    <message>
        <source>RCZ7</source>
        <translation>RCZ7</translation>
    </message>
    <message>
        <source>Monarch</source>
        <translation>Monarch</translation>
    </message>
    <message>
        <source>SF7</source>
        <translation>SF7</translation>
    </message>
    <message>
        <source>SF8</source>
        <translation>SF8</translation>
    </message>
    <message>
        <source>SF9</source>
        <translation>SF9</translation>
    </message>
    <message>
        <source>SF10</source>
        <translation>SF10</translation>
    </message>
    <message>
        <source>SF11</source>
        <translation>SF11</translation>
    </message>
    <message>
        <source>SF12</source>
        <translation>SF12</translation>
    </message>
    <message>
        <source>LoRaWAN Class</source>
        <translation>Classe LoRaWAN</translation>
    </message>
    <message>
        <source>Channel %1 (%2 Mhz) LoRa Modulation</source>
        <translation>Canal %1 (%2 MHz) modulation LoRa</translation>
    </message>
    <message>
        <source>Channel %1 (%2 Mhz) FSK Modulation</source>
        <translation>Canal %1 (%2 MHz) modulation FSK</translation>
    </message>
    <message>
        <source>Spreading Factor</source>
        <translation>Facteur d&apos;étalement</translation>
    </message>
    <message>
        <source>Communication error</source>
        <translation>Erreur de communication</translation>
    </message>
    <message>
        <source>Fail to load MQTT config.</source>
        <translation>Échec du chargement de la configuration MQTT.</translation>
    </message>
    <message>
        <source>Fail to save MQTT config.</source>
        <translation>Échec de l&apos;enregistrement de la configuration MQTT.</translation>
    </message>
</context>
<context>
    <name>OrqPage</name>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>OrqPyraxD</name>
    <message>
        <source>LoRaWAN Pairing method</source>
        <translation>Méthode d&apos;appairage LoRaWAN</translation>
    </message>
    <message>
        <source>ABP</source>
        <translation>ABP</translation>
    </message>
    <message>
        <source>OTAA</source>
        <translation>OTAA</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration des températures</translation>
    </message>
    <message>
        <source>Sensor 1</source>
        <translation>Sonde 1</translation>
    </message>
    <message>
        <source>Sensor 2</source>
        <translation>Sonde 2</translation>
    </message>
    <message>
        <source>High threshold</source>
        <translation>Seuil haut</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Low threshold</source>
        <translation>Seuil bas</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Delta in comfort zone </source>
        <translation>Delta dans la zone de confort </translation>
    </message>
    <message>
        <source>+/- </source>
        <translation>+/- </translation>
    </message>
    <message>
        <source>Last temp. measured</source>
        <translation>Dernière temp. mesurée</translation>
    </message>
    <message>
        <source>Periodical</source>
        <translation>Périodique</translation>
    </message>
    <message>
        <source>Sampling and statement period</source>
        <translation>Période d&apos;échantillonnage et de relevé</translation>
    </message>
    <message>
        <source>Energy saver</source>
        <translation>Économie d&apos;énergie</translation>
    </message>
    <message>
        <source>Sampling period</source>
        <translation>Période d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>Statement period</source>
        <translation>Période de relevé</translation>
    </message>
    <message>
        <source>Outside comfort zone :</source>
        <translation>Hors zone de confort :</translation>
    </message>
    <message>
        <source>Inside comfort zone :</source>
        <translation>Dans la zone de confort :</translation>
    </message>
    <message>
        <source>Keep alive and downlink request</source>
        <translation>Keep alive et demande de downlink</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every 10 mins</source>
        <translation>Une fois toutes les 10 min</translation>
    </message>
    <message>
        <source>Once every hour</source>
        <translation>Une fois par heure</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Une fois toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Une fois toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Une fois toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Une fois par jour</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Une fois tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Une fois tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Une fois tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Une fois par semaine</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Une fois par mois (30 jours)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Can&apos;t set unix timestamp</source>
        <translation>Impossible de régler l&apos;horodatage unix</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive</source>
        <translation>Impossible de régler le keep alive</translation>
    </message>
    <message>
        <source>Temperature Delta s1</source>
        <translation>Delta de température s1</translation>
    </message>
    <message>
        <source>Temperature Delta s2</source>
        <translation>Delta de température s2</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Mode de fonctionnement</translation>
    </message>
    <message>
        <source>Temperature low threshold s1</source>
        <translation>Seuil bas de température s1</translation>
    </message>
    <message>
        <source>Temperature low threshold s2</source>
        <translation>Seuil bas de température s2</translation>
    </message>
    <message>
        <source>Temperature high threshold s1</source>
        <translation>Seuil haut de température s1</translation>
    </message>
    <message>
        <source>Temperature high threshold s2</source>
        <translation>Seuil haut de température s2</translation>
    </message>
    <message>
        <source>Statement Period outside COV (in minutes)</source>
        <translation>Période de relevé hors zone de confort (en minutes)</translation>
    </message>
    <message>
        <source>Sampling Period (in minutes)</source>
        <translation>Période d&apos;échantillonnage (en minutes)</translation>
    </message>
    <message>
        <source>Temperature offset s1</source>
        <translation>Décalage de température s1</translation>
    </message>
    <message>
        <source>Temperature offset s2</source>
        <translation>Décalage de température s2</translation>
    </message>
    <message>
        <source>LoRaWAN Pairing</source>
        <translation>Appairage LoRaWAN</translation>
    </message>
    <message>
        <source>Max Statement Period inside COV (in minutes)</source>
        <translation>Période de relevé max dans la zone de confort (en minutes)</translation>
    </message>
</context>
<context>
    <name>OrqPyraxDGen3</name>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration des températures</translation>
    </message>
    <message>
        <source>Sensor 1</source>
        <translation>Sonde 1</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>Sensor 2</source>
        <translation>Sonde 2</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
</context>
<context>
    <name>OrqPyraxP</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration des températures</translation>
    </message>
    <message>
        <source>Sensor 1</source>
        <translation>Sonde 1</translation>
    </message>
    <message>
        <source>Sensor 2</source>
        <translation>Sonde 2</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>RTD type</source>
        <translation>Type RTD</translation>
    </message>
    <message>
        <source>PT100</source>
        <translation>PT100</translation>
    </message>
    <message>
        <source>PT1000</source>
        <translation>PT1000</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>étalonnage</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuration de l&apos;entrée</translation>
    </message>
    <message>
        <source>Event mode</source>
        <translation>Mode événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger mode</source>
        <translation>Déclenchement</translation>
    </message>
    <message>
        <source>Actual level</source>
        <translation>Niveau actuel</translation>
    </message>
    <message>
        <source>IN 1</source>
        <translation>ENT 1</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Anti-rebond de l&apos;entrée</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Dead Time (seconde) :</source>
        <translation>Temps mort (secondes) :</translation>
    </message>
    <message>
        <source>Counter view</source>
        <translation>Vue du compteur</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Set value</source>
        <translation>Valeur à régler</translation>
    </message>
    <message>
        <source>Reset counter</source>
        <translation>Régler le compteur</translation>
    </message>
    <message>
        <source>Pressure Threshold</source>
        <translation>Seuil de pression</translation>
    </message>
    <message>
        <source>Pressure Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil de pression</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
</context>
<context>
    <name>ParamBinding</name>
    <message>
        <source>The device holds %1 here, which this control cannot show as it is; it is written back unchanged until you change it.</source>
        <translation>L&apos;appareil contient ici %1, que ce contrôle ne peut pas afficher tel quel ; cette valeur est réécrite inchangée tant que vous ne la modifiez pas.</translation>
    </message>
</context>
<context>
    <name>ProbeInputPage</name>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a counter value: enter a whole number from 0 to 4294967295.</source>
        <translation>« %1 » n&apos;est pas une valeur de compteur : entrez un nombre entier de 0 à 4294967295.</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Threshold</source>
        <translation>Seuil de la sonde 1 (voie 0)</translation>
    </message>
    <message>
        <source>Sensor1 (Way 0) Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil de la sonde 1 (voie 0)</translation>
    </message>
    <message>
        <source>Sensor2 (Way 1) Threshold</source>
        <translation>Seuil de la sonde 2 (voie 1)</translation>
    </message>
    <message>
        <source>Sensor2 (Way 1) Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil de la sonde 2 (voie 1)</translation>
    </message>
    <message>
        <source>Number of sensor</source>
        <translation>Nombre de sondes</translation>
    </message>
    <message>
        <source>Bad number of sensor configuration</source>
        <translation>Mauvaise configuration du nombre de sondes</translation>
    </message>
    <message>
        <source>Sensors RTD type</source>
        <translation>Type RTD des sondes</translation>
    </message>
    <message>
        <source>Bad RTD type configuration</source>
        <translation>Mauvaise configuration du type RTD</translation>
    </message>
    <message>
        <source>Sensors Offset</source>
        <translation>Décalage des sondes</translation>
    </message>
    <message>
        <source>Bad Sensors offset configuration</source>
        <translation>Mauvaise configuration du décalage des sondes</translation>
    </message>
    <message>
        <source>Sensors calibration coefficient</source>
        <translation>Coefficient d&apos;étalonnage des sondes</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>The setting of input 1 is bad</source>
        <translation>Le réglage de l&apos;entrée 1 est mauvais</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond de l&apos;entrée</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Dead Time</source>
        <translation>Temps mort</translation>
    </message>
    <message>
        <source>Bad Dead time configuration</source>
        <translation>Mauvaise configuration du temps mort</translation>
    </message>
    <message>
        <source>Power on time before measure</source>
        <translation>Temps de mise sous tension avant la mesure</translation>
    </message>
    <message>
        <source>Invalid power on time value</source>
        <translation>Temps de mise sous tension invalide</translation>
    </message>
</context>
<context>
    <name>OrqZentaX</name>
    <message>
        <source>Temperature and humidity sensor</source>
        <translation>Capteur de température et d&apos;humidité</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Humidity threshold</source>
        <translation>Seuil d&apos;humidité</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <source>Neb Terminal</source>
        <translation>Terminal Neb</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Updater</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Default from ORQ</source>
        <translation>Configuration d&apos;usine de l&apos;ORQ</translation>
    </message>
    <message>
        <source>Ctrl+Alt+D</source>
        <translation>Ctrl+Alt+D</translation>
    </message>
    <message>
        <source>Reload from ORQ</source>
        <translation>Recharger depuis l&apos;ORQ</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Apply to ORQ</source>
        <translation>Appliquer à l&apos;ORQ</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>Auto Config</source>
        <translation>Configuration automatique</translation>
    </message>
    <message>
        <source>Import frames</source>
        <translation>Importer des trames</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Export frames</source>
        <translation>Exporter des trames</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>ORQ connected</source>
        <translation>ORQ connecté</translation>
    </message>
    <message>
        <source>Do you want load a ORQ and lose the last modification ?</source>
        <translation>Voulez-vous charger un ORQ et perdre les dernières modifications ?</translation>
    </message>
    <message>
        <source>Language update</source>
        <translation>Changement de langue</translation>
    </message>
    <message>
        <source>To update the translation, it is necessary to restart the application.
Restart now?</source>
        <translation>Pour changer la traduction, il faut redémarrer l&apos;application.
Redémarrer maintenant ?</translation>
    </message>
    <message>
        <source>Request not complete</source>
        <translation>Requête incomplète</translation>
    </message>
    <message>
        <source>The device still waits for the rest of the last request. If the program ends now, the device may store a mix of that request and the next one.</source>
        <translation>Le produit attend encore la suite de la dernière requête. Si le programme se termine maintenant, le produit peut enregistrer un mélange de cette requête et de la suivante.</translation>
    </message>
    <message>
        <source>Wait: the rest goes as soon as the device takes it, then the program ends.</source>
        <translation>Attendre : la suite part dès que le produit la prend, puis le programme se termine.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendre</translation>
    </message>
    <message>
        <source>Quit anyway</source>
        <translation>Quitter quand même</translation>
    </message>
    <message>
        <source>The program ends once the device has taken the rest of the last request.</source>
        <translation>Le programme se terminera dès que le produit aura pris la suite de la dernière requête.</translation>
    </message>
    <message>
        <source>%1 config file (*.oqf);;All Files (*)</source>
        <translation>Fichier de configuration %1 (*.oqf);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save %1 config</source>
        <translation>Enregistrer la configuration %1</translation>
    </message>
    <message>
        <source>Open %1 config</source>
        <translation>Ouvrir une configuration %1</translation>
    </message>
    <message>
        <source>Failed to load file !</source>
        <translation>Échec du chargement du fichier !</translation>
    </message>
    <message>
        <source>The file &apos;</source>
        <translation>Le fichier &apos;</translation>
    </message>
    <message>
        <source>was be to open but it is probably corrupted.</source>
        <translation>a pu être ouvert mais il est probablement corrompu.</translation>
    </message>
    <message>
        <source>It is not possible to load this file !</source>
        <translation>Il est impossible de charger ce fichier !</translation>
    </message>
    <message>
        <source>No file !</source>
        <translation>Aucun fichier !</translation>
    </message>
    <message>
        <source>No file to reload !</source>
        <translation>Aucun fichier à recharger !</translation>
    </message>
    <message>
        <source>Reload default ?</source>
        <translation>Recharger la configuration par défaut ?</translation>
    </message>
</context>
<context>
    <name>OrqQuiro</name>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad pilot wire calendar configuration</source>
        <translation>Mauvaise configuration du calendrier du fil pilote</translation>
    </message>
    <message>
        <source>Bad pilot wire configuration</source>
        <translation>Mauvaise configuration du fil pilote</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Comfort</source>
        <translation>Confort</translation>
    </message>
    <message>
        <source>Comfort -1°C</source>
        <translation>Confort -1°C</translation>
    </message>
    <message>
        <source>Comfort -2°C</source>
        <translation>Confort -2°C</translation>
    </message>
    <message>
        <source>Configure calendar programs</source>
        <translation>Configurer les programmes du calendrier</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Default calendar mode</source>
        <translation>Mode par défaut du calendrier</translation>
    </message>
    <message>
        <source>Eco</source>
        <translation>Éco</translation>
    </message>
    <message>
        <source>Frost Protection</source>
        <translation>Hors gel</translation>
    </message>
    <message>
        <source>Frost protection</source>
        <translation>Hors gel</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Humidity threshold</source>
        <translation>Seuil d&apos;humidité</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Pilot Wire Calendar Default Mode</source>
        <translation>Mode par défaut du calendrier du fil pilote</translation>
    </message>
    <message>
        <source>Pilot Wire Mode</source>
        <translation>Mode du fil pilote</translation>
    </message>
    <message>
        <source>Pilot wire</source>
        <translation>Fil pilote</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Schedule pilot wire mode</source>
        <translation>Programmer le mode du fil pilote</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Temperature and humidity sensor</source>
        <translation>Capteur de température et d&apos;humidité</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
</context>
<context>
    <name>OrqSchedulePage</name>
    <message>
        <source>Bad calendar program %1</source>
        <translation>Mauvais programme calendrier %1</translation>
    </message>
    <message>
        <source>Calendar program %1</source>
        <translation>Programme calendrier %1</translation>
    </message>
    <message>
        <source>Mode inside program range</source>
        <translation>Mode dans la plage du programme</translation>
    </message>
</context>
<context>
    <name>OrqVIZO</name>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Bad dead time alarm</source>
        <translation>Mauvais temps mort de l&apos;alarme</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Configuration of presence detection</source>
        <translation>Configuration de la détection de présence</translation>
    </message>
    <message>
        <source>Configure Calendar Mode</source>
        <translation>Configurer le mode calendrier</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Deactivated</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Dead time alarm</source>
        <translation>Temps mort de l&apos;alarme</translation>
    </message>
    <message>
        <source>Dead time of alarm in minutes (alarm mode only)</source>
        <translation>Temps mort de l&apos;alarme en minutes (mode alarme uniquement)</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Humidity threshold</source>
        <translation>Seuil d&apos;humidité</translation>
    </message>
    <message>
        <source>Inexistent VIZO type</source>
        <translation>Type de VIZO inexistant</translation>
    </message>
    <message>
        <source>Invalid number of periods without presence detection</source>
        <translation>Nombre de périodes sans détection de présence invalide</translation>
    </message>
    <message>
        <source>Invalid presence detection mode</source>
        <translation>Mode de détection de présence invalide</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Mixte</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Mode outside program range</source>
        <translation>Mode hors de la plage du programme</translation>
    </message>
    <message>
        <source>Number of sampling periods without presence detection before reactivating alarms</source>
        <translation>Nombre de périodes d&apos;échantillonnage sans détection de présence avant de réactiver les alarmes</translation>
    </message>
    <message>
        <source>Number of sampling periods without presence detection before reactivating alarms (mixed mode only)</source>
        <translation>Nombre de périodes d&apos;échantillonnage sans détection de présence avant de réactiver les alarmes (mode mixte uniquement)</translation>
    </message>
    <message>
        <source>Presence detection mode</source>
        <translation>Mode de détection de présence</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Schedule presence mode</source>
        <translation>Programmer le mode de présence</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Temperature, humidity and presence sensors</source>
        <translation>Capteurs de température, d&apos;humidité et de présence</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Type of VIZO</source>
        <translation>Type de VIZO</translation>
    </message>
    <message>
        <source>Unknown VIZO reference</source>
        <translation>Référence VIZO inconnue</translation>
    </message>
    <message>
        <source>Unknown product</source>
        <translation>Produit inconnu</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last Counter</source>
        <translation>dernier compteur</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
</context>
<context>
    <name>OrqZentaAir</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration de la température</translation>
    </message>
    <message>
        <source>Temperature and humidity sensor</source>
        <translation>Capteur de température et d&apos;humidité</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>Air quality configuration</source>
        <translation>Configuration de la qualité de l&apos;air</translation>
    </message>
    <message>
        <source>Air quality sensor</source>
        <translation>Capteur de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>Air quality index</source>
        <translation>Indice de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>CO2 sensor</source>
        <translation>Capteur de CO2</translation>
    </message>
    <message>
        <source>CO2 concentration</source>
        <translation>Concentration de CO2</translation>
    </message>
    <message>
        <source>Altitude (compensation)</source>
        <translation>Altitude (compensation)</translation>
    </message>
    <message>
        <source>CO2 calibration (ppm)</source>
        <translation>Étalonnage du CO2 (ppm)</translation>
    </message>
    <message>
        <source>Perform Calibration</source>
        <translation>Lancer l&apos;étalonnage</translation>
    </message>
    <message>
        <source>Air quality LED indicator</source>
        <translation>Voyant LED de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>Auto Self Calibration</source>
        <translation>Auto-étalonnage</translation>
    </message>
    <message>
        <source>Desactivated</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Chaque semaine</translation>
    </message>
    <message>
        <source>Every 2 weeks</source>
        <translation>Toutes les 2 semaines</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Chaque mois</translation>
    </message>
    <message>
        <source>Every 2 months</source>
        <translation>Tous les 2 mois</translation>
    </message>
    <message>
        <source>Advanced Configuration</source>
        <translation>Configuration avancée</translation>
    </message>
    <message>
        <source>Sensor&apos;s specific sampling</source>
        <translation>Échantillonnage propre au capteur</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source> minutes</source>
        <translation> minutes</translation>
    </message>
    <message>
        <source> seconds</source>
        <translation> secondes</translation>
    </message>
    <message>
        <source>Night mode</source>
        <translation>Mode nuit</translation>
    </message>
    <message>
        <source>Enable night mode</source>
        <translation>Activer le mode nuit</translation>
    </message>
    <message>
        <source>Night mode start</source>
        <translation>Début du mode nuit</translation>
    </message>
    <message>
        <source>Night mode stop</source>
        <translation>Fin du mode nuit</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Enabled Sensors</source>
        <translation>Capteurs activés</translation>
    </message>
    <message>
        <source>Bad configuration</source>
        <translation>Mauvaise configuration</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Humidity threshold</source>
        <translation>Seuil d&apos;humidité</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>VOC Index Threshold</source>
        <translation>Seuil de l&apos;indice COV</translation>
    </message>
    <message>
        <source>Altitude Compensation for CO2</source>
        <translation>Compensation d&apos;altitude du CO2</translation>
    </message>
    <message>
        <source>Bad configuration of the altitude compensation</source>
        <translation>Mauvaise configuration de la compensation d&apos;altitude</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad configuration of AQ LED indicator</source>
        <translation>Mauvaise configuration du voyant LED de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>CO2 Threshold</source>
        <translation>Seuil de CO2</translation>
    </message>
    <message>
        <source>Bad CO2 threshold configuration</source>
        <translation>Mauvaise configuration du seuil de CO2</translation>
    </message>
    <message>
        <source>Air quality LED zones</source>
        <translation>Zones LED de qualité de l&apos;air</translation>
    </message>
    <message>
        <source>Night Mode</source>
        <translation>Mode nuit</translation>
    </message>
    <message>
        <source>Bad night mode configuration</source>
        <translation>Mauvaise configuration du mode nuit</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>ASC Period</source>
        <translation>Période d&apos;auto-étalonnage</translation>
    </message>
    <message>
        <source>Bad ASC Period</source>
        <translation>Mauvaise période d&apos;auto-étalonnage</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source> meters</source>
        <translation> mètres</translation>
    </message>
    <message>
        <source>Calibration Warning</source>
        <translation>Avertissement d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Do you still want to perform the calibration ?</source>
        <translation>Voulez-vous quand même lancer l&apos;étalonnage ?</translation>
    </message>
</context>
<context>
    <name>OrqGREX</name>
    <message>
        <source>Sending period</source>
        <translation>Période d&apos;envoi</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Sending interface</source>
        <translation>Interface d&apos;envoi</translation>
    </message>
    <message>
        <source>LoRaWAN + BLE</source>
        <translation>LoRaWAN + BLE</translation>
    </message>
    <message>
        <source>LoRaWAN only</source>
        <translation>LoRaWAN seul</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Thermocouple</source>
        <translation>Thermocouple</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Temperature Threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Current Threshold</source>
        <translation>Seuil de courant</translation>
    </message>
    <message>
        <source>VBat Threshold</source>
        <translation>Seuil de tension batterie</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>Current calibration</source>
        <translation>Étalonnage du courant</translation>
    </message>
    <message>
        <source>Couple Spire/Resistance</source>
        <translation>Couple spires/résistance</translation>
    </message>
    <message>
        <source>1000 Spires / 15 Ohms</source>
        <translation>1000 spires / 15 ohms</translation>
    </message>
    <message>
        <source>580 Spires / 7.5 Ohms</source>
        <translation>580 spires / 7,5 ohms</translation>
    </message>
    <message>
        <source>580 Spires / 8.66 Ohms</source>
        <translation>580 spires / 8,66 ohms</translation>
    </message>
    <message>
        <source>1000 Spires / 8.66 Ohms</source>
        <translation>1000 spires / 8,66 ohms</translation>
    </message>
    <message>
        <source>1000 Spires / 0.5 Ohm</source>
        <translation>1000 spires / 0,5 ohm</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>temperature (°C)</source>
        <translation>température (°C)</translation>
    </message>
    <message>
        <source>Current (A)</source>
        <translation>Courant (A)</translation>
    </message>
    <message>
        <source>VBat (mV)</source>
        <translation>Tension batterie (mV)</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Conifuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Current threshold</source>
        <translation>Seuil de courant</translation>
    </message>
    <message>
        <source>VBat threshold</source>
        <translation>Seuil de tension batterie</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Thermocouple state</source>
        <translation>État du thermocouple</translation>
    </message>
    <message>
        <source>Bad thermocouple state</source>
        <translation>Mauvais état du thermocouple</translation>
    </message>
    <message>
        <source>Ble period</source>
        <translation>Période BLE</translation>
    </message>
    <message>
        <source>Bad Ble period</source>
        <translation>Mauvaise période BLE</translation>
    </message>
    <message>
        <source>Current coefficient</source>
        <translation>Coefficient de courant</translation>
    </message>
    <message>
        <source>Bad Current coefficient</source>
        <translation>Mauvais coefficient de courant</translation>
    </message>
    <message>
        <source>Current offset</source>
        <translation>Décalage de courant</translation>
    </message>
    <message>
        <source>Bad Current offset</source>
        <translation>Mauvais décalage de courant</translation>
    </message>
    <message>
        <source>Bad Couple Spire/Resistance</source>
        <translation>Mauvais couple spires/résistance</translation>
    </message>
    <message>
        <source>Sending Interface</source>
        <translation>Interface d&apos;envoi</translation>
    </message>
    <message>
        <source>Bad Sending Interface</source>
        <translation>Mauvaise interface d&apos;envoi</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
</context>
<context>
    <name>OrqNudra1</name>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Input configuration</source>
        <translation>Configuration des entrées</translation>
    </message>
    <message>
        <source>Bounce Time:</source>
        <translation>Temps de rebond :</translation>
    </message>
    <message>
        <source>Event Mode</source>
        <translation>Mode d&apos;événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Active level</source>
        <translation>Niveau actif</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Counter view</source>
        <translation>Vue du compteur</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Reset counter</source>
        <translation>Régler le compteur</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>The setting of inputis bad</source>
        <translation>Le réglage de l&apos;entrée est mauvais</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond des entrées</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Counter value</source>
        <translation>Valeur du compteur</translation>
    </message>
    <message>
        <source>The counter value must be a whole number from 0 to 4294967295.</source>
        <translation>La valeur du compteur doit être un nombre entier de 0 à 4294967295.</translation>
    </message>
</context>
<context>
    <name>OrqNudra4</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Input configuration</source>
        <translation>Configuration des entrées</translation>
    </message>
    <message>
        <source>Bounce Time:</source>
        <translation>Temps de rebond :</translation>
    </message>
    <message>
        <source>Event Mode</source>
        <translation>Mode d&apos;événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Active level</source>
        <translation>Niveau actif</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>Counter 2</source>
        <translation>Compteur 2</translation>
    </message>
    <message>
        <source>Counter 3</source>
        <translation>Compteur 3</translation>
    </message>
    <message>
        <source>Counter 4</source>
        <translation>Compteur 4</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Wirecut</source>
        <translation>Coupure de fil</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Hi-Z</source>
        <translation>Hi-Z</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Entrée 2</translation>
    </message>
    <message>
        <source>Input 3</source>
        <translation>Entrée 3</translation>
    </message>
    <message>
        <source>Input 4</source>
        <translation>Entrée 4</translation>
    </message>
    <message>
        <source>Dead Time (seconde) :</source>
        <translation>Temps mort (secondes) :</translation>
    </message>
    <message>
        <source>Warning: inputs configured in Hi-Z should be pulled-up or pulled-down externally.</source>
        <translation>Attention : les entrées configurées en Hi-Z doivent être tirées vers le haut ou vers le bas à l&apos;extérieur.</translation>
    </message>
    <message>
        <source>Counters threshold</source>
        <translation>Seuils des compteurs</translation>
    </message>
    <message>
        <source>Counter Threshold</source>
        <translation>Seuil de comptage</translation>
    </message>
    <message>
        <source>Frequency Threshold</source>
        <translation>Seuil de fréquence</translation>
    </message>
    <message>
        <source>Counters view</source>
        <translation>Vue des compteurs</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Set Value</source>
        <translation>Valeur à régler</translation>
    </message>
    <message>
        <source>Trigged by</source>
        <translation>Déclenché par</translation>
    </message>
    <message>
        <source>Set all counters</source>
        <translation>Régler tous les compteurs</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>The setting of input 1 is bad</source>
        <translation>Le réglage de l&apos;entrée 1 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 2 is bad</source>
        <translation>Le réglage de l&apos;entrée 2 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 3 is bad</source>
        <translation>Le réglage de l&apos;entrée 3 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 4 is bad</source>
        <translation>Le réglage de l&apos;entrée 4 est mauvais</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond des entrées</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Bad counters threshold configuration</source>
        <translation>Mauvaise configuration des seuils des compteurs</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Dead Time</source>
        <translation>Temps mort</translation>
    </message>
    <message>
        <source>Bad Dead time configuration</source>
        <translation>Mauvaise configuration du temps mort</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>The bootloader does not answer: try %1 of %2.</source>
        <translation>Le bootloader ne répond pas : essai %1 sur %2.</translation>
    </message>
    <message>
        <source> The device did not confirm the end of programming.</source>
        <translation> L&apos;appareil n&apos;a pas confirmé la fin de la programmation.</translation>
    </message>
    <message>
        <source>Some answers of the bootloader were not its commands&apos; own: erasing and programming this range again...</source>
        <translation>Des réponses du bootloader n&apos;étaient pas celles de ses commandes : effacement et programmation de cette zone à nouveau...</translation>
    </message>
    <message>
        <source>Some answers of the bootloader were not its commands&apos; own: erasing this range again...</source>
        <translation>Des réponses du bootloader n&apos;étaient pas celles de ses commandes : effacement de cette zone à nouveau...</translation>
    </message>
    <message>
        <source> The bootloader&apos;s answers stayed out of step with its commands: the device may not hold the image.</source>
        <translation> Les réponses du bootloader sont restées décalées par rapport à ses commandes : l&apos;appareil ne contient peut-être pas l&apos;image.</translation>
    </message>
    <message>
        <source> The bootloader stopped answering.</source>
        <translation> Le bootloader ne répond plus.</translation>
    </message>
    <message>
        <source>The device holds other bytes than the image: erasing and programming this range again...</source>
        <translation>L&apos;appareil contient d&apos;autres octets que l&apos;image : effacement et programmation de cette zone à nouveau...</translation>
    </message>
    <message>
        <source> The device does not hold the image.</source>
        <translation> L&apos;appareil ne contient pas l&apos;image.</translation>
    </message>
    <message>
        <source>Start Update
</source>
        <translation>Début de la mise à jour
</translation>
    </message>
    <message>
        <source>Timeout T1 : %1
Timeout T3 : %2
Timeout T4 : %3
Timeout T5 : %4
Timeout T7 : %5
seedKeyFile : %6
Connect Mode : %7
Encrypted : %8
</source>
        <translation>Délai T1 : %1
Délai T3 : %2
Délai T4 : %3
Délai T5 : %4
Délai T7 : %5
Fichier seed/key : %6
Mode de connexion : %7
Chiffré : %8
</translation>
    </message>
    <message>
        <source>%1
Baudrate %2
</source>
        <translation>%1
Débit %2 bauds
</translation>
    </message>
    <message>
        <source>Erasing %1 bytes starting at 0x%2...</source>
        <translation>Effacement de %1 octets à partir de 0x%2...</translation>
    </message>
    <message>
        <source>Finishing programming session...</source>
        <translation>Fin de la session de programmation...</translation>
    </message>
    <message>
        <source> Wrong checksum on line %1 of the firmware file.</source>
        <translation> Somme de contrôle erronée à la ligne %1 du fichier de firmware.</translation>
    </message>
    <message>
        <source> Damaged record on line %1 of the firmware file.</source>
        <translation> Enregistrement endommagé à la ligne %1 du fichier de firmware.</translation>
    </message>
    <message>
        <source> The firmware data of line %1 cannot be stored.</source>
        <translation> Les données de firmware de la ligne %1 ne peuvent pas être stockées.</translation>
    </message>
    <message>
        <source> The record count on line %1 of the firmware file does not match its data records: records are missing.</source>
        <translation> Le nombre d&apos;enregistrements de la ligne %1 du fichier de firmware ne correspond pas à ses enregistrements de données : des enregistrements manquent.</translation>
    </message>
    <message>
        <source> The firmware file has no end record after its data: it is cut short.</source>
        <translation> Le fichier de firmware n&apos;a pas d&apos;enregistrement de fin après ses données : il est tronqué.</translation>
    </message>
    <message>
        <source> The firmware file cannot be read.</source>
        <translation> Le fichier de firmware ne peut pas être lu.</translation>
    </message>
    <message>
        <source>Loading firmware data from file...</source>
        <translation>Chargement des données de firmware depuis le fichier...</translation>
    </message>
    <message>
        <source>Number of Segments: %1
Base memory address: 0x%2
Total data size: %3 bytes
</source>
        <translation>Nombre de segments : %1
Adresse mémoire de base : 0x%2
Taille totale des données : %3 octets
</translation>
    </message>
    <message>
        <source>Connecting to target bootloader...</source>
        <translation>Connexion au bootloader de la cible...</translation>
    </message>
    <message>
        <source> No Bluetooth LE address for the device.</source>
        <translation> Aucune adresse Bluetooth LE pour l&apos;appareil.</translation>
    </message>
    <message>
        <source> (Authentification failed. Need -sk option.)</source>
        <translation> (Échec de l&apos;authentification. Option -sk requise.)</translation>
    </message>
    <message>
        <source> Wrong seednkey Lib. Bootloader has rejected the key.</source>
        <translation> Mauvaise bibliothèque seed/key. Le bootloader a rejeté la clé.</translation>
    </message>
    <message>
        <source> The provided firmware needs to be an encrypted one.</source>
        <translation> Le firmware fourni doit être chiffré.</translation>
    </message>
    <message>
        <source> The bootloader did not answer in time.</source>
        <translation> Le bootloader n&apos;a pas répondu à temps.</translation>
    </message>
    <message>
        <source> The bootloader is locked and this tool cannot unlock it.</source>
        <translation> Le bootloader est verrouillé et cet outil ne peut pas le déverrouiller.</translation>
    </message>
    <message>
        <source> The bootloader refused the connection.</source>
        <translation> Le bootloader a refusé la connexion.</translation>
    </message>
    <message>
        <source>Programming %1 bytes starting at 0x%2...</source>
        <translation>Programmation de %1 octets à partir de 0x%2...</translation>
    </message>
</context>
<context>
    <name>OrqZENTAB</name>
    <message>
        <source>Temperature, humidity  and brightness sensor</source>
        <translation>Capteur de température, d&apos;humidité et de luminosité</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>Brightness calibration</source>
        <translation>Étalonnage de la luminosité</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>last T°C measured</source>
        <translation>dernière T°C mesurée</translation>
    </message>
    <message>
        <source>last Humidity measured</source>
        <translation>dernière humidité mesurée</translation>
    </message>
    <message>
        <source>last Brightness measured</source>
        <translation>dernière luminosité mesurée</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Humidity threshold</source>
        <translation>Seuil d&apos;humidité</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Brightness threshold</source>
        <translation>Seuil de luminosité</translation>
    </message>
    <message>
        <source>Brightness Offset</source>
        <translation>Décalage de luminosité</translation>
    </message>
    <message>
        <source>Bad Brightness offset configuration</source>
        <translation>Mauvaise configuration du décalage de luminosité</translation>
    </message>
    <message>
        <source>Brightness coefficient</source>
        <translation>Coefficient de luminosité</translation>
    </message>
</context>
<context>
    <name>OrqTherv</name>
    <message>
        <source>Temperature and humidity sensor</source>
        <translation>Capteur de température et d&apos;humidité</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>last T°C measured (pull up)</source>
        <translation>dernière T°C mesurée (pull-up)</translation>
    </message>
    <message>
        <source>last T°C measured (pull down)</source>
        <translation>dernière T°C mesurée (pull-down)</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Temperature pull up Threshold (in °C) </source>
        <translation>Seuil de température pull-up (en °C) </translation>
    </message>
    <message>
        <source>Temperature pull down Threshold (in °C) </source>
        <translation>Seuil de température pull-down (en °C) </translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Temperature PullUp threshold</source>
        <translation>Seuil de température (pull-up)</translation>
    </message>
    <message>
        <source>Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil</translation>
    </message>
    <message>
        <source>Temperature PullDown threshold</source>
        <translation>Seuil de température (pull-down)</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
</context>
<context>
    <name>OrqZenta</name>
    <message>
        <source>Periodical</source>
        <translation>Périodique</translation>
    </message>
    <message>
        <source>Sampling and statement period</source>
        <translation>Période d&apos;échantillonnage et de relevé</translation>
    </message>
    <message>
        <source>Energy saver</source>
        <translation>Économie d&apos;énergie</translation>
    </message>
    <message>
        <source>Sampling period</source>
        <translation>Période d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>Statement period</source>
        <translation>Période de relevé</translation>
    </message>
    <message>
        <source>Outside comfort zone :</source>
        <translation>Hors zone de confort :</translation>
    </message>
    <message>
        <source>Inside comfort zone :</source>
        <translation>Dans la zone de confort :</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration de la température</translation>
    </message>
    <message>
        <source>Low threshold</source>
        <translation>Seuil bas</translation>
    </message>
    <message>
        <source>High threshold</source>
        <translation>Seuil haut</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Delta in comfort zone </source>
        <translation>Delta dans la zone de confort </translation>
    </message>
    <message>
        <source>Keep alive and downlink request</source>
        <translation>Keep alive et demande de downlink</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every 4 days</source>
        <translation>Tous les 4 jours</translation>
    </message>
    <message>
        <source>Every 8 days</source>
        <translation>Tous les 8 jours</translation>
    </message>
    <message>
        <source>LoRaWAN Pairing method</source>
        <translation>Méthode d&apos;appairage LoRaWAN</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Can&apos;t set unix timestamp</source>
        <translation>Impossible de régler l&apos;horodatage unix</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive</source>
        <translation>Impossible de régler le keep alive</translation>
    </message>
    <message>
        <source>Temperature Delta</source>
        <translation>Delta de température</translation>
    </message>
    <message>
        <source>One or several RS parameters are bad</source>
        <translation>Un ou plusieurs paramètres RS sont mauvais</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Mode de fonctionnement</translation>
    </message>
    <message>
        <source>Temperature low threshold</source>
        <translation>Seuil bas de température</translation>
    </message>
    <message>
        <source>Temperature high threshold</source>
        <translation>Seuil haut de température</translation>
    </message>
    <message>
        <source>One or several radio parameters are bad</source>
        <translation>Un ou plusieurs paramètres radio sont mauvais</translation>
    </message>
    <message>
        <source>Statement Period : hours</source>
        <translation>Période de relevé : heures</translation>
    </message>
    <message>
        <source>Statement Period : mins</source>
        <translation>Période de relevé : minutes</translation>
    </message>
    <message>
        <source>Sampling Period : hours</source>
        <translation>Période d&apos;échantillonnage : heures</translation>
    </message>
    <message>
        <source>Sampling Period : mins</source>
        <translation>Période d&apos;échantillonnage : minutes</translation>
    </message>
    <message>
        <source>Temperature offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>LoRaWAN Pairing</source>
        <translation>Appairage LoRaWAN</translation>
    </message>
    <message>
        <source>Max Statement Period inside COV (in hours)</source>
        <translation>Période de relevé max dans la zone de confort (en heures)</translation>
    </message>
    <message>
        <source>Max Statement Period inside COV (in minutes)</source>
        <translation>Période de relevé max dans la zone de confort (en minutes)</translation>
    </message>
    <message>
        <source>Periods no conform</source>
        <translation>Périodes non conformes</translation>
    </message>
    <message>
        <source>The statement period is smaller than Sampling period !</source>
        <translation>La période de relevé est plus petite que la période d&apos;échantillonnage !</translation>
    </message>
</context>
<context>
    <name>WdgMakeFrames</name>
    <message>
        <source>View Parameters</source>
        <translation>Vue des paramètres</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>View Frames</source>
        <translation>Vue des trames</translation>
    </message>
    <message>
        <source>v</source>
        <translation>v</translation>
    </message>
    <message>
        <source>^</source>
        <translation>^</translation>
    </message>
    <message>
        <source>Max payload:</source>
        <translation>Charge max :</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Counter frames: 0</source>
        <translation>Nombre de trames : 0</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Counter frames: </source>
        <translation>Nombre de trames : </translation>
    </message>
    <message>
        <source>Parameters left out</source>
        <translation>Paramètres laissés de côté</translation>
    </message>
    <message>
        <source>No frame of %1 bytes can hold the parameters %2; they stay in the parameter view.</source>
        <translation>Aucune trame de %1 octets ne peut contenir les paramètres %2 ; ils restent dans la vue des paramètres.</translation>
    </message>
    <message>
        <source>Delete all frames</source>
        <translation>Supprimer toutes les trames</translation>
    </message>
    <message>
        <source>Are you sure to delete all frames ?</source>
        <translation>Voulez-vous vraiment supprimer toutes les trames ?</translation>
    </message>
    <message>
        <source>Couldn&apos;t make a QR Code of these frames.</source>
        <translation>Impossible de faire un QR Code de ces trames.</translation>
    </message>
    <message>
        <source>Save Qr Image</source>
        <translation>Enregistrer l&apos;image QR</translation>
    </message>
    <message>
        <source>Images (*.png)</source>
        <translation>Images (*.png)</translation>
    </message>
    <message>
        <source>Couldn&apos;t save QR Code image.</source>
        <translation>Impossible d&apos;enregistrer l&apos;image du QR Code.</translation>
    </message>
    <message>
        <source>Export selected frames to clipboard</source>
        <translation>Exporter les trames sélectionnées vers le presse-papiers</translation>
    </message>
    <message>
        <source>Export selected frames as QR Code</source>
        <translation>Exporter les trames sélectionnées en QR Code</translation>
    </message>
    <message>
        <source>Export all frames to clipboard</source>
        <translation>Exporter toutes les trames vers le presse-papiers</translation>
    </message>
    <message>
        <source>Export all frames as QR Code</source>
        <translation>Exporter toutes les trames en QR Code</translation>
    </message>
    <message>
        <source>Import frames from clipboard</source>
        <translation>Importer des trames depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Invalid frames</source>
        <translation>Trames invalides</translation>
    </message>
    <message>
        <source>The frame: &apos;%1&apos; is invalid !</source>
        <translation>La trame : &apos;%1&apos; est invalide !</translation>
    </message>
</context>
<context>
    <name>WdgTreeViewFrame</name>
    <message>
        <source>Import frames from clipboard</source>
        <translation>Importer des trames depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Export selected frames to clipboard</source>
        <translation>Exporter les trames sélectionnées vers le presse-papiers</translation>
    </message>
    <message>
        <source>Export all frames to clipboard</source>
        <translation>Exporter toutes les trames vers le presse-papiers</translation>
    </message>
    <message>
        <source>Remove selected frames</source>
        <translation>Retirer les trames sélectionnées</translation>
    </message>
    <message>
        <source>Remove all frames</source>
        <translation>Retirer toutes les trames</translation>
    </message>
</context>
<context>
    <name>WdgTreeViewParams</name>
    <message>
        <source>Add selected parameters to frames</source>
        <translation>Ajouter les paramètres sélectionnés aux trames</translation>
    </message>
    <message>
        <source>Add all parameters to frames</source>
        <translation>Ajouter tous les paramètres aux trames</translation>
    </message>
</context>
<context>
    <name>OrqOmnix</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement des données</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;heure</translation>
    </message>
    <message>
        <source>Input configuration</source>
        <translation>Configuration des entrées</translation>
    </message>
    <message>
        <source>Bounce Time:</source>
        <translation>Temps de rebond :</translation>
    </message>
    <message>
        <source>Event Mode</source>
        <translation>Mode d&apos;événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger Mode</source>
        <translation>Mode de déclenchement</translation>
    </message>
    <message>
        <source>Active level</source>
        <translation>Niveau actif</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Set Value</source>
        <translation>Valeur à imposer</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Analog 4-20 mA</source>
        <translation>Analogique 4-20 mA</translation>
    </message>
    <message>
        <source>Analog 0-10 V</source>
        <translation>Analogique 0-10 V</translation>
    </message>
    <message>
        <source>Analog 0-100 %</source>
        <translation>Analogique 0-100 %</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>Counter 2</source>
        <translation>Compteur 2</translation>
    </message>
    <message>
        <source>Counter 3</source>
        <translation>Compteur 3</translation>
    </message>
    <message>
        <source>Counter 4</source>
        <translation>Compteur 4</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Wirecut</source>
        <translation>Coupure de fil</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Hi-Z</source>
        <translation>Hi-Z</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Entrée 2</translation>
    </message>
    <message>
        <source>Input 3</source>
        <translation>Entrée 3</translation>
    </message>
    <message>
        <source>Input 4</source>
        <translation>Entrée 4</translation>
    </message>
    <message>
        <source>Set all counters</source>
        <translation>Imposer tous les compteurs</translation>
    </message>
    <message>
        <source>Input Dead Time (second) :</source>
        <translation>Temps mort des entrées (seconde) :</translation>
    </message>
    <message>
        <source>Warning: inputs configured in Hi-Z should be pulled-up or pulled-down externally.</source>
        <translation>Attention : les entrées configurées en Hi-Z doivent être tirées au niveau haut ou bas à l&apos;extérieur.</translation>
    </message>
    <message>
        <source>Sensor selection :</source>
        <translation>Sélection du capteur :</translation>
    </message>
    <message>
        <source>Deactivated</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Threshold Configuration</source>
        <translation>Configuration des seuils</translation>
    </message>
    <message>
        <source>Check period (s) :</source>
        <translation>Période de vérification (s) :</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset internal temperature</source>
        <translation>décalage de la température interne</translation>
    </message>
    <message>
        <source>coefficient internal temperature</source>
        <translation>coefficient de la température interne</translation>
    </message>
    <message>
        <source>offset external temperature</source>
        <translation>décalage de la température externe</translation>
    </message>
    <message>
        <source>coefficient external temperature</source>
        <translation>coefficient de la température externe</translation>
    </message>
    <message>
        <source>Analog calibration</source>
        <translation>Étalonnage analogique</translation>
    </message>
    <message>
        <source>offset analog 0</source>
        <translation>décalage analogique 0</translation>
    </message>
    <message>
        <source>coefficient analog 0</source>
        <translation>coefficient analogique 0</translation>
    </message>
    <message>
        <source>offset analog 1</source>
        <translation>décalage analogique 1</translation>
    </message>
    <message>
        <source>coefficient analog 1</source>
        <translation>coefficient analogique 1</translation>
    </message>
    <message>
        <source>Sensor power control</source>
        <translation>Alimentation des capteurs</translation>
    </message>
    <message>
        <source>Power on time (ms)</source>
        <translation>Durée de mise sous tension (ms)</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesures en temps réel</translation>
    </message>
    <message>
        <source>Last internal temperature :</source>
        <translation>Dernière température interne :</translation>
    </message>
    <message>
        <source>Last internal humidity :</source>
        <translation>Dernière humidité interne :</translation>
    </message>
    <message>
        <source>Last external temperature:</source>
        <translation>Dernière température externe :</translation>
    </message>
    <message>
        <source>Last external humidity :</source>
        <translation>Dernière humidité externe :</translation>
    </message>
    <message>
        <source>Last analog 0 value : </source>
        <translation>Dernière valeur analogique 0 : </translation>
    </message>
    <message>
        <source>Last analog 1 value : </source>
        <translation>Dernière valeur analogique 1 : </translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement des données</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement des données</translation>
    </message>
    <message>
        <source>Analog 1 Threshold</source>
        <translation>Seuil analogique 1</translation>
    </message>
    <message>
        <source>Invalid analog 1 threshold</source>
        <translation>Seuil analogique 1 invalide</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de vérification des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de vérification des seuils</translation>
    </message>
    <message>
        <source>The setting of input 1 is bad</source>
        <translation>Le réglage de l&apos;entrée 1 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 2 is bad</source>
        <translation>Le réglage de l&apos;entrée 2 est mauvais</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Temps de rebond des entrées</translation>
    </message>
    <message>
        <source>The Value of Bounce time is bad</source>
        <translation>La valeur du temps de rebond est mauvaise</translation>
    </message>
    <message>
        <source>Counters threshold</source>
        <translation>Seuil des compteurs</translation>
    </message>
    <message>
        <source>Bad counters threshold configuration</source>
        <translation>Mauvaise configuration du seuil des compteurs</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond de vibration</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibration</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort de vibration</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibration</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Temperature 0 Threshold</source>
        <translation>Seuil de température 0</translation>
    </message>
    <message>
        <source>Invalid temperature 0 threshold</source>
        <translation>Seuil de température 0 invalide</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Temperature 0 offset</source>
        <translation>Décalage de température 0</translation>
    </message>
    <message>
        <source>Bad temperature offset value</source>
        <translation>Mauvaise valeur de décalage de température</translation>
    </message>
    <message>
        <source>Temperature 0 coefficient</source>
        <translation>Coefficient de température 0</translation>
    </message>
    <message>
        <source>Bad temperature coefficient value</source>
        <translation>Mauvaise valeur de coefficient de température</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement des données étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement des données étendu</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Dead Time</source>
        <translation>Temps mort</translation>
    </message>
    <message>
        <source>Bad Dead time configuration</source>
        <translation>Mauvaise configuration du temps mort</translation>
    </message>
    <message>
        <source>Bad analog calibration values</source>
        <translation>Mauvaises valeurs d&apos;étalonnage analogique</translation>
    </message>
    <message>
        <source>Bad temperature calibration values</source>
        <translation>Mauvaises valeurs d&apos;étalonnage de la température</translation>
    </message>
    <message>
        <source>The setting of input 3 is bad</source>
        <translation>Le réglage de l&apos;entrée 3 est mauvais</translation>
    </message>
    <message>
        <source>The setting of input 4 is bad</source>
        <translation>Le réglage de l&apos;entrée 4 est mauvais</translation>
    </message>
    <message>
        <source>Analog 2 Threshold</source>
        <translation>Seuil analogique 2</translation>
    </message>
    <message>
        <source>Invalid analog 2 threshold</source>
        <translation>Seuil analogique 2 invalide</translation>
    </message>
    <message>
        <source>Temperature 1 Threshold</source>
        <translation>Seuil de température 1</translation>
    </message>
    <message>
        <source>Invalid temperature 1 threshold</source>
        <translation>Seuil de température 1 invalide</translation>
    </message>
    <message>
        <source>Humidity 0 Threshold</source>
        <translation>Seuil d&apos;humidité 0</translation>
    </message>
    <message>
        <source>Invalid humidity 0 threshold</source>
        <translation>Seuil d&apos;humidité 0 invalide</translation>
    </message>
    <message>
        <source>Humidity 1 Threshold</source>
        <translation>Seuil d&apos;humidité 1</translation>
    </message>
    <message>
        <source>Invalid humidity 1 threshold</source>
        <translation>Seuil d&apos;humidité 1 invalide</translation>
    </message>
    <message>
        <source>Sensors activation</source>
        <translation>Activation des capteurs</translation>
    </message>
    <message>
        <source>Invalid sensors activation threshold</source>
        <translation>Activation des capteurs invalide</translation>
    </message>
    <message>
        <source>Power on time before measure</source>
        <translation>Durée de mise sous tension avant la mesure</translation>
    </message>
    <message>
        <source>Invalid power on time value</source>
        <translation>Durée de mise sous tension invalide</translation>
    </message>
    <message>
        <source>Internal and External SHT30</source>
        <translation>SHT30 interne et externe</translation>
    </message>
    <message>
        <source>Internal SHT30</source>
        <translation>SHT30 interne</translation>
    </message>
    <message>
        <source>External SHT30</source>
        <translation>SHT30 externe</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Analogique</translation>
    </message>
    <message>
        <source>Counter </source>
        <translation>Compteur </translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
</context>
<context>
    <name>OrqRailHub</name>
    <message>
        <source>Hub List</source>
        <translation>Liste du hub</translation>
    </message>
    <message>
        <source>ModBus Table</source>
        <translation>Table Modbus</translation>
    </message>
    <message>
        <source>Serial parameters</source>
        <translation>Paramètres série</translation>
    </message>
    <message>
        <source>RS Type:</source>
        <translation>Type RS :</translation>
    </message>
    <message>
        <source>RS485</source>
        <translation>RS485</translation>
    </message>
    <message>
        <source>Baudrates:</source>
        <translation>Débits :</translation>
    </message>
    <message>
        <source>1200 bps</source>
        <translation>1200 bps</translation>
    </message>
    <message>
        <source>2400 bps</source>
        <translation>2400 bps</translation>
    </message>
    <message>
        <source>4800 bps</source>
        <translation>4800 bps</translation>
    </message>
    <message>
        <source>9600 bps</source>
        <translation>9600 bps</translation>
    </message>
    <message>
        <source>19200 bps</source>
        <translation>19200 bps</translation>
    </message>
    <message>
        <source>38400 bps</source>
        <translation>38400 bps</translation>
    </message>
    <message>
        <source>Data bits:</source>
        <translation>Bits de données :</translation>
    </message>
    <message>
        <source>7 bits</source>
        <translation>7 bits</translation>
    </message>
    <message>
        <source>8 bits</source>
        <translation>8 bits</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Parité :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Impaire</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Paire</translation>
    </message>
    <message>
        <source>Stop bits:</source>
        <translation>Bits de stop :</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 bit de stop</translation>
    </message>
    <message>
        <source>2 stop bits</source>
        <translation>2 bits de stop</translation>
    </message>
    <message>
        <source>Modbus parameters</source>
        <translation>Paramètres Modbus</translation>
    </message>
    <message>
        <source>Modbus slave address :</source>
        <translation>Adresse esclave Modbus :</translation>
    </message>
    <message>
        <source>Radio parameters</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>RS parameters</source>
        <translation>Paramètres RS</translation>
    </message>
    <message>
        <source>One or several serial parameters are bad</source>
        <translation>Un ou plusieurs paramètres série sont mauvais</translation>
    </message>
    <message>
        <source>Bad radio parameters</source>
        <translation>Mauvais paramètres radio</translation>
    </message>
    <message>
        <source>Modbus slave address</source>
        <translation>Adresse esclave Modbus</translation>
    </message>
    <message>
        <source>Bad modbus slave address</source>
        <translation>Mauvaise adresse esclave Modbus</translation>
    </message>
    <message>
        <source>Concentrated device %1</source>
        <translation>Équipement concentré %1</translation>
    </message>
    <message>
        <source>Bad configuration for concentrated device %1</source>
        <translation>Mauvaise configuration de l&apos;équipement concentré %1</translation>
    </message>
    <message>
        <source>Denied device %1</source>
        <translation>Équipement refusé %1</translation>
    </message>
    <message>
        <source>Bad configuration for denied device %1</source>
        <translation>Mauvaise configuration de l&apos;équipement refusé %1</translation>
    </message>
</context>
<context>
    <name>FileReader</name>
    <message>
        <source>It is not a plain file but a folder, a pipe or a device.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire mais un dossier, un tube ou un périphérique.</translation>
    </message>
    <message>
        <source>It is larger than %1 MB, more than such a file can be.</source>
        <translation>Il dépasse %1 Mo, plus qu&apos;un tel fichier ne peut faire.</translation>
    </message>
</context>
<context>
    <name>YmodemUpdate</name>
    <message>
        <source>Error: update stopped</source>
        <translation>Erreur : mise à jour arrêtée</translation>
    </message>
    <message>
        <source>Error: file %1 not found</source>
        <translation>Erreur : fichier %1 introuvable</translation>
    </message>
    <message>
        <source>Error: file %1 cannot be sent.</source>
        <translation>Erreur : le fichier %1 ne peut pas être envoyé.</translation>
    </message>
    <message>
        <source>Error: empty file</source>
        <translation>Erreur : fichier vide</translation>
    </message>
    <message>
        <source>Error: file size too long</source>
        <translation>Erreur : fichier trop volumineux</translation>
    </message>
    <message>
        <source>Error: %1 is an S-record file, not an .sfb image</source>
        <translation>Erreur : %1 est un fichier S-record, pas une image .sfb</translation>
    </message>
    <message>
        <source>Error: %1 is an Intel hex file, not an .sfb image</source>
        <translation>Erreur : %1 est un fichier Intel hex, pas une image .sfb</translation>
    </message>
    <message>
        <source>Waiting for bootloader detection...</source>
        <translation>Attente de la détection du bootloader...</translation>
    </message>
    <message>
        <source>Error: bootloader not detected</source>
        <translation>Erreur : bootloader non détecté</translation>
    </message>
    <message>
        <source>Bootloader detected</source>
        <translation>Bootloader détecté</translation>
    </message>
    <message>
        <source>Sending firmware...</source>
        <translation>Envoi du firmware...</translation>
    </message>
    <message>
        <source>Error: communication failed</source>
        <translation>Erreur : échec de la communication</translation>
    </message>
    <message>
        <source>Error: file reading</source>
        <translation>Erreur : lecture du fichier</translation>
    </message>
    <message>
        <source>Firmware sent</source>
        <translation>Firmware envoyé</translation>
    </message>
</context>
<context>
    <name>WdgUartTerm</name>
    <message>
        <source>Ascii</source>
        <translation>Ascii</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Modbus</source>
        <translation>Modbus</translation>
    </message>
    <message>
        <source>cr</source>
        <translation>cr</translation>
    </message>
    <message>
        <source>lf</source>
        <translation>lf</translation>
    </message>
    <message>
        <source>[Tx Framing error]</source>
        <translation>[Tx Erreur de trame]</translation>
    </message>
    <message>
        <source>[Rx Timeout]</source>
        <translation>[Rx Délai dépassé]</translation>
    </message>
    <message>
        <source>[Tx failed: %1 of %2 bytes sent]</source>
        <translation>[Tx Échec : %1 octets envoyés sur %2]</translation>
    </message>
    <message>
        <source>[Rx failed]</source>
        <translation>[Rx Échec]</translation>
    </message>
</context>
<context>
    <name>WdgHubModTable</name>
    <message>
        <source>NA</source>
        <translation>NA</translation>
    </message>
    <message>
        <source>Nb Product</source>
        <translation>Nb Product</translation>
    </message>
</context>
<context>
    <name>WdgHubList</name>
    <message>
        <source>Allow List</source>
        <translation>Liste autorisée</translation>
    </message>
    <message>
        <source>Deny List</source>
        <translation>Liste refusée</translation>
    </message>
    <message>
        <source>Remove all</source>
        <translation>Tout supprimer</translation>
    </message>
    <message>
        <source>Remove Device</source>
        <translation>Supprimer l&apos;appareil</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Ajouter un appareil</translation>
    </message>
    <message>
        <source>Add new Device</source>
        <translation>Ajouter un nouvel appareil</translation>
    </message>
    <message>
        <source>Remove all Device</source>
        <translation>Supprimer tous les appareils</translation>
    </message>
    <message>
        <source>Add New Id</source>
        <translation>Ajouter un nouvel ID</translation>
    </message>
    <message>
        <source>The ID should be a 4 bytes hexa number</source>
        <translation>L&apos;ID doit être un nombre hexadécimal de 4 octets</translation>
    </message>
    <message>
        <source>This ID </source>
        <translation>L&apos;ID </translation>
    </message>
    <message>
        <source> already exist</source>
        <translation> existe déjà</translation>
    </message>
    <message>
        <source>Can&apos;t have more than </source>
        <translation>Impossible d&apos;avoir plus de </translation>
    </message>
    <message>
        <source> ID</source>
        <translation> ID</translation>
    </message>
    <message>
        <source>ID (4 last HEX bytes):</source>
        <translation>ID (4 derniers octets HEX) :</translation>
    </message>
</context>
<context>
    <name>OrqHopr</name>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
</context>
<context>
    <name>OrqHUMO</name>
    <message>
        <source>Water Leak Main Configuration</source>
        <translation>Configuration principale de la détection de fuite</translation>
    </message>
    <message>
        <source>Mode :</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>Electrodes</source>
        <translation>Électrodes</translation>
    </message>
    <message>
        <source>Cable</source>
        <translation>Câble</translation>
    </message>
    <message>
        <source>Check period (s) :</source>
        <translation>Période de contrôle (s) :</translation>
    </message>
    <message>
        <source>Dead Time (hours) :</source>
        <translation>Temps mort (heures) :</translation>
    </message>
    <message>
        <source>Switch temp probes</source>
        <translation>Inverser les sondes de température</translation>
    </message>
    <message>
        <source>Threshold Configuration</source>
        <translation>Configuration des seuils</translation>
    </message>
    <message>
        <source>Distance measure settings : </source>
        <translation>Réglages de la mesure de distance : </translation>
    </message>
    <message>
        <source>Cable lenght (cm) :</source>
        <translation>Longueur du câble (cm) :</translation>
    </message>
    <message>
        <source>Don&apos;t touch unless you know what you&apos;re doing !</source>
        <translation>Ne modifiez pas ces valeurs sans savoir ce que vous faites !</translation>
    </message>
    <message>
        <source>Ks (ohms/m) : </source>
        <translation>Ks (ohms/m) : </translation>
    </message>
    <message>
        <source>Kd (ohms/m) : </source>
        <translation>Kd (ohms/m) : </translation>
    </message>
    <message>
        <source>Rl (ohms) : </source>
        <translation>Rl (ohms) : </translation>
    </message>
    <message>
        <source>Ri (ohms) : </source>
        <translation>Ri (ohms) : </translation>
    </message>
    <message>
        <source>Options </source>
        <translation>Options </translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Buzzer</translation>
    </message>
    <message>
        <source>Alarm duration (s) : </source>
        <translation>Durée de l&apos;alarme (s) : </translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>Last Cable tension (mV) : </source>
        <translation>Dernière tension du câble (mV) : </translation>
    </message>
    <message>
        <source>Last floor temperature</source>
        <translation>Dernière température du sol</translation>
    </message>
    <message>
        <source>Last air temperature</source>
        <translation>Dernière température de l&apos;air</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Water Leak Threshold</source>
        <translation>Seuil de fuite d&apos;eau</translation>
    </message>
    <message>
        <source>Invalid threshold</source>
        <translation>Seuil non valide</translation>
    </message>
    <message>
        <source>Water Leak Mode</source>
        <translation>Mode de détection de fuite</translation>
    </message>
    <message>
        <source>Invalid HUMO1 Mode</source>
        <translation>Mode HUMO1 non valide</translation>
    </message>
    <message>
        <source>Cable lenght in cm</source>
        <translation>Longueur du câble en cm</translation>
    </message>
    <message>
        <source>Incorrect cable lenght</source>
        <translation>Longueur de câble incorrecte</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Alarm duration</source>
        <translation>Durée de l&apos;alarme</translation>
    </message>
    <message>
        <source>Can&apos;t setup the alarm duration</source>
        <translation>Impossible de régler la durée de l&apos;alarme</translation>
    </message>
    <message>
        <source>Lineic resistance, sensors side</source>
        <translation>Résistance linéique, côté capteurs</translation>
    </message>
    <message>
        <source>Incorrect Kd</source>
        <translation>Kd incorrect</translation>
    </message>
    <message>
        <source>Lineic resistance, signal side </source>
        <translation>Résistance linéique, côté signal </translation>
    </message>
    <message>
        <source>Incorrect Ks</source>
        <translation>Ks incorrect</translation>
    </message>
    <message>
        <source>Internal resistance</source>
        <translation>Résistance interne</translation>
    </message>
    <message>
        <source>Incorrect Ri</source>
        <translation>Ri incorrect</translation>
    </message>
    <message>
        <source>Link cable resistance </source>
        <translation>Résistance du câble de liaison </translation>
    </message>
    <message>
        <source>Incorrect Rl</source>
        <translation>Rl incorrect</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Leakage Dead Time timer</source>
        <translation>Temps mort après une fuite</translation>
    </message>
    <message>
        <source>Bad Dead timer configuration</source>
        <translation>Mauvaise configuration du temps mort</translation>
    </message>
    <message>
        <source>Floor temperature threshold</source>
        <translation>Seuil de température du sol</translation>
    </message>
    <message>
        <source>Bad floor temperature threshold</source>
        <translation>Mauvais seuil de température du sol</translation>
    </message>
    <message>
        <source>Floor air threshold</source>
        <translation>Seuil de température de l&apos;air</translation>
    </message>
    <message>
        <source>Bad air temperature threshold</source>
        <translation>Mauvais seuil de température de l&apos;air</translation>
    </message>
    <message>
        <source>Delta temperature threshold</source>
        <translation>Seuil d&apos;écart de température</translation>
    </message>
    <message>
        <source>Bad delta temperature threshold</source>
        <translation>Mauvais seuil d&apos;écart de température</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>Switch temperature probes</source>
        <translation>Inversion des sondes de température</translation>
    </message>
    <message>
        <source>Bad Switch probes configuration</source>
        <translation>Mauvaise configuration de l&apos;inversion des sondes</translation>
    </message>
</context>
<context>
    <name>OrqMano</name>
    <message>
        <source>Threshold Configuration</source>
        <translation>Configuration des seuils</translation>
    </message>
    <message>
        <source>Check period (s) :</source>
        <translation>Période de contrôle (s) :</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Temperature calibration</source>
        <translation>Étalonnage de la température</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>Real time measurement</source>
        <translation>Mesure en temps réel</translation>
    </message>
    <message>
        <source>Last gauge value (%) : </source>
        <translation>Dernière valeur de la jauge (%) : </translation>
    </message>
    <message>
        <source>Last temperature :</source>
        <translation>Dernière température :</translation>
    </message>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>gauge Threshold (in %) </source>
        <translation>Seuil de la jauge (en %) </translation>
    </message>
    <message>
        <source>temperature Threshold (in °C) </source>
        <translation>Seuil de température (en °C) </translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Percent Threshold</source>
        <translation>Seuil de pourcentage</translation>
    </message>
    <message>
        <source>Invalid percent threshold</source>
        <translation>Seuil de pourcentage non valide</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Temperature Threshold</source>
        <translation>Seuil de température</translation>
    </message>
    <message>
        <source>Invalid temperature threshold</source>
        <translation>Seuil de température non valide</translation>
    </message>
    <message>
        <source>Temperature Offset</source>
        <translation>Décalage de température</translation>
    </message>
    <message>
        <source>Bad Temperature offset configuration</source>
        <translation>Mauvaise configuration du décalage de température</translation>
    </message>
    <message>
        <source>Temperature coefficient</source>
        <translation>Coefficient de température</translation>
    </message>
    <message>
        <source>Bad calibration coefficient values</source>
        <translation>Mauvaises valeurs du coefficient d&apos;étalonnage</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
</context>
<context>
    <name>MainWindowOld</name>
    <message>
        <source>Connect ORQ device</source>
        <translation>Connecter le produit ORQ</translation>
    </message>
    <message>
        <source>Velto Orbiq
LoRaWAN and Serial</source>
        <translation>Velto Orbiq
LoRaWAN et liaison série</translation>
    </message>
    <message>
        <source>Velto Orbiq 
Gateway 868 to SF8</source>
        <translation>Velto Orbiq 
Passerelle 868 vers SF8</translation>
    </message>
    <message>
        <source>Velto Orbiq
Temperature and Humidity</source>
        <translation>Velto Orbiq
Température et humidité</translation>
    </message>
    <message>
        <source>Temperature configuration</source>
        <translation>Configuration température</translation>
    </message>
    <message>
        <source>Low threshold</source>
        <translation>Seuil bas</translation>
    </message>
    <message>
        <source>High threshold</source>
        <translation>Seuil haut</translation>
    </message>
    <message>
        <source>Temperature threshold</source>
        <translation>Seuils de température</translation>
    </message>
    <message>
        <source>Sensor 1 threshold</source>
        <translation>Seuils sonde 1</translation>
    </message>
    <message>
        <source>Sensor 2 threshold</source>
        <translation>Seuils sonde 2</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Trame de vie</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Toutes les semaines</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Over threshold</source>
        <translation>Hors des seuils</translation>
    </message>
    <message>
        <source>Periodical</source>
        <translation>Périodicité</translation>
    </message>
    <message>
        <source>Sampling period</source>
        <translation>Période d&apos;échantillonage</translation>
    </message>
    <message>
        <source>Temperature sent</source>
        <translation>Température envoyée</translation>
    </message>
    <message>
        <source>Statement period</source>
        <translation>Période de relève</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Écrire</translation>
    </message>
    <message>
        <source>Delta in comfort zone</source>
        <translation>Delta zone de confort</translation>
    </message>
    <message>
        <source>Every 4 days</source>
        <translation>Tous les 4 jours</translation>
    </message>
    <message>
        <source>Energy saver</source>
        <translation>Économie d&apos;energie</translation>
    </message>
    <message>
        <source>Sampling and statement period</source>
        <translation>Période de mesure et de relève</translation>
    </message>
    <message>
        <source>Outside comfort zone :</source>
        <translation>Hors de la zone de confort :</translation>
    </message>
    <message>
        <source>Inside comfort zone :</source>
        <translation>Dans la zone de confort :</translation>
    </message>
    <message>
        <source>LoRaWAN Pairing method</source>
        <translation>Méthode d&apos;appairage LoRaWAN</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Velto Orbiq
Digital and analog</source>
        <translation>Velto Orbiq
Numérique et analogique</translation>
    </message>
    <message>
        <source>Analog measurement</source>
        <translation>Mesure analogique</translation>
    </message>
    <message>
        <source>Velto Orbiq
Radio 868/SF8 and Serial</source>
        <translation>Velto Orbiq
Radio 868/SF8 et série</translation>
    </message>
    <message>
        <source>Serial parameters</source>
        <translation>Paramètres série</translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation>Débits (bps) :</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Modbus parameter</source>
        <translation>Paramètres Modbus</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Délai max</translation>
    </message>
    <message>
        <source>Code function</source>
        <translation>Code fonction</translation>
    </message>
    <message>
        <source>Frames parameters</source>
        <translation>Paramètres de trames</translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation>Trame:</translation>
    </message>
    <message>
        <source>Frame1</source>
        <translation>Trame 1</translation>
    </message>
    <message>
        <source>Frame2</source>
        <translation>Trame 2</translation>
    </message>
    <message>
        <source>Frame3</source>
        <translation>Trame 3</translation>
    </message>
    <message>
        <source>Frame4</source>
        <translation>Trame 4</translation>
    </message>
    <message>
        <source>Frame5</source>
        <translation>Trame 5</translation>
    </message>
    <message>
        <source>Frame6</source>
        <translation>Trame 6</translation>
    </message>
    <message>
        <source>@Device:</source>
        <translation>Appareil :</translation>
    </message>
    <message>
        <source>@Registers:</source>
        <translation>Registre :</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Longueur :</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Pont</translation>
    </message>
    <message>
        <source>@Modem:</source>
        <translation>Adresse Modem :</translation>
    </message>
    <message>
        <source>Radio parameters</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Bridge mode</source>
        <translation>Mode Bridge</translation>
    </message>
    <message>
        <source>Short range radio</source>
        <translation>Radio courte portée</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Energy saving mode</source>
        <translation>Mode économie d&apos;énergie</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Writing configuration...</source>
        <translation>Écriture de la configuration...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>High </source>
        <translation>Haut </translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>The device&apos;s configuration could not be read: nothing is written to it until a read succeeds.</source>
        <translation>La configuration du produit n&apos;a pas pu être lue : rien ne lui est écrit tant qu&apos;une lecture n&apos;a pas réussi.</translation>
    </message>
    <message>
        <source>The device&apos;s configuration could not be read: nothing is written to it until a read succeeds.

Unplug the device and plug it in again.</source>
        <translation>La configuration du produit n&apos;a pas pu être lue : rien ne lui est écrit tant qu&apos;une lecture n&apos;a pas réussi.

Débranchez le produit et rebranchez-le.</translation>
    </message>
    <message>
        <source>Configuration not read</source>
        <translation>Configuration non lue</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>The device took %1 of the %2 reports of the request and takes no more for now: it has not acted on it and holds what it held. The rest of the same request goes out as soon as the device takes reports again; the device then acts on it.</source>
        <translation>Le produit a pris %1 des %2 rapports de la requête et n&apos;en prend plus pour l&apos;instant : il n&apos;y a pas encore donné suite et garde ce qu&apos;il avait. Le reste de la même requête part dès que le produit reprend des rapports ; il y donne alors suite.</translation>
    </message>
    <message>
        <source>Not done, and nothing on the page changed for it: the device still waits for the rest of an earlier request, which goes out first as soon as it takes reports again. Start it again once that request is answered.</source>
        <translation>Non effectué, et rien n&apos;a changé sur la page : le produit attend encore le reste d&apos;une requête précédente, qui part en premier dès qu&apos;il reprend des rapports. Relancez l&apos;opération une fois que cette requête a reçu sa réponse.</translation>
    </message>
    <message>
        <source>The rest of the cut request went out: the device took it whole and accepted it.</source>
        <translation>Le reste de la requête coupée est parti : le produit l&apos;a reçue entière et l&apos;a acceptée.</translation>
    </message>
    <message>
        <source>The rest of the cut request went out: the device refused it and holds what it held.</source>
        <translation>Le reste de la requête coupée est parti : le produit l&apos;a refusée et garde ce qu&apos;il avait.</translation>
    </message>
    <message>
        <source>The rest of the cut request went out, but no answer tells whether the device accepted it: it holds either what it held or what the request set.</source>
        <translation>Le reste de la requête coupée est parti, mais aucune réponse ne dit si le produit l&apos;a acceptée : il garde soit ce qu&apos;il avait, soit ce que la requête a fixé.</translation>
    </message>
    <message>
        <source>Velto Orbiq
Temperature and Humidity 868</source>
        <translation>Velto Orbiq
Température et humidité 868</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Secondaire</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Primaire</translation>
    </message>
    <message>
        <source>Radio parameter</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Communication parameter</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>@Modem</source>
        <translation>Adr. modem</translation>
    </message>
    <message>
        <source>@Remote</source>
        <translation>Adr. distante</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>TimeOut</source>
        <translation>Délai</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Input 1</source>
        <translation>Entrée 1</translation>
    </message>
    <message>
        <source>Input 2</source>
        <translation>Entrée 2</translation>
    </message>
    <message>
        <source>Digital input</source>
        <translation>Entrée TOR</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Last stored value</source>
        <translation>Dernière valeur enregistrée</translation>
    </message>
    <message>
        <source>Periodical meter reading</source>
        <translation>Relevé des compteurs</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Mode de fonctionnement</translation>
    </message>
    <message>
        <source>Velto Orbiq
Digital input and output</source>
        <translation>Velto Orbiq
Entrées et sorties numériques</translation>
    </message>
    <message>
        <source>Velto Orbiq
Digital input and output LoRa</source>
        <translation>Velto Orbiq
Entrées/sorties numériques LoRa</translation>
    </message>
</context>
<context>
    <name>Wdlora</name>
    <message>
        <source>Baudrate (bps) :</source>
        <translation>Débit (bps) :</translation>
    </message>
    <message>
        <source>Channel :</source>
        <translation>Canal :</translation>
    </message>
    <message>
        <source>Max power :</source>
        <translation>Puissance max :</translation>
    </message>
    <message>
        <source>@Modem :</source>
        <translation>Adresse du modem :</translation>
    </message>
    <message>
        <source>@Remote :</source>
        <translation>Adresse distance :</translation>
    </message>
</context>
<context>
    <name>Wdradio</name>
    <message>
        <source>Baudrate (bps) :</source>
        <translation>débit (bps) :</translation>
    </message>
    <message>
        <source>Channel :</source>
        <translation>Canal :</translation>
    </message>
    <message>
        <source>Max power :</source>
        <translation>Puissance max :</translation>
    </message>
    <message>
        <source>@Modem :</source>
        <translation>Adresse modem :</translation>
    </message>
    <message>
        <source>@Remote :</source>
        <translation>Adresse distante :</translation>
    </message>
    <message>
        <source>Compatibility with NEB modem</source>
        <translation>Compatibilité modems NEB</translation>
    </message>
</context>
<context>
    <name>WmOrqHopr</name>
    <message>
        <source>Max Sigfox frame:</source>
        <translation>Nombre max de trames Sigfox :</translation>
    </message>
    <message>
        <source>/Day</source>
        <translation>/Jour</translation>
    </message>
    <message>
        <source>ORQ SF8 parameters</source>
        <translation>Paramètres ORQ SF8</translation>
    </message>
    <message>
        <source>ORQ 868 parameters</source>
        <translation>Paramètres ORQ 868</translation>
    </message>
    <message>
        <source>@Modem:</source>
        <translation>Adresse Modem :</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Écrire</translation>
    </message>
    <message>
        <source>Writing configuration...</source>
        <translation>Écriture de la configuration...</translation>
    </message>
</context>
<context>
    <name>WmOrqSeroLw</name>
    <message>
        <source>Serial parameters</source>
        <translation>Paramètres Série</translation>
    </message>
    <message>
        <source>LoRaWAN parameters</source>
        <translation>Paramètres LoRaWAN</translation>
    </message>
    <message>
        <source>Enable OTAA</source>
        <translation>Activer OTAA</translation>
    </message>
    <message>
        <source>Statement period</source>
        <translation>Période de relève</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Modbus parameter</source>
        <translation>Paramètres Modbus</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Délai max</translation>
    </message>
    <message>
        <source>Code function</source>
        <translation>Code fonction</translation>
    </message>
    <message>
        <source>Frames parameters</source>
        <translation>Paramètres de trames</translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation>Trame :</translation>
    </message>
    <message>
        <source>Frame1</source>
        <translation>Trame 1</translation>
    </message>
    <message>
        <source>Frame2</source>
        <translation>Trame 2</translation>
    </message>
    <message>
        <source>Frame3</source>
        <translation>Trame 3</translation>
    </message>
    <message>
        <source>Frame4</source>
        <translation>Trame 4</translation>
    </message>
    <message>
        <source>Frame5</source>
        <translation>Trame 5</translation>
    </message>
    <message>
        <source>Frame6</source>
        <translation>Trame 6</translation>
    </message>
    <message>
        <source>@Device:</source>
        <translation>Appareil :</translation>
    </message>
    <message>
        <source>@Registers:</source>
        <translation>Registre :</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Longeur :</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Primaire</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Secondaire</translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation>Pont</translation>
    </message>
    <message>
        <source>@Modem:</source>
        <translation>Adresse Modem :</translation>
    </message>
    <message>
        <source>Bridge Mode</source>
        <translation>Mode Bridge</translation>
    </message>
    <message>
        <source>Local mode (modulation LoRa)</source>
        <translation>Mode Local (Modulation LoRa)</translation>
    </message>
    <message>
        <source>Local Mode Parameters</source>
        <translation>Paramètre du mode Local</translation>
    </message>
    <message>
        <source>@Modem</source>
        <translation>Adresse Modem</translation>
    </message>
    <message>
        <source>@Remote</source>
        <translation>Adresse distante</translation>
    </message>
    <message>
        <source>Channel (in decimal)</source>
        <translation>Canal</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Défaut</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Écrire</translation>
    </message>
</context>
<context>
    <name>OrqBaryx</name>
    <message>
        <source>Datalogging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>Radio settings</source>
        <translation>Paramètres radio</translation>
    </message>
    <message>
        <source>Time settings</source>
        <translation>Paramètres de l&apos;horloge</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>Bounce time (ms)</source>
        <translation>Temps de rebond (ms)</translation>
    </message>
    <message>
        <source>Dead time (min)</source>
        <translation>Temps mort (min)</translation>
    </message>
    <message>
        <source>Sensor configuration</source>
        <translation>Configuration des capteurs</translation>
    </message>
    <message>
        <source>Temperature 1</source>
        <translation>Température 1</translation>
    </message>
    <message>
        <source>Temperature 2</source>
        <translation>Température 2</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>RTD type</source>
        <translation>Type RTD</translation>
    </message>
    <message>
        <source>PT100</source>
        <translation>PT100</translation>
    </message>
    <message>
        <source>PT1000</source>
        <translation>PT1000</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>étalonnage</translation>
    </message>
    <message>
        <source>offset</source>
        <translation>décalage</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>coefficient</translation>
    </message>
    <message>
        <source>last measure</source>
        <translation>dernière mesure</translation>
    </message>
    <message>
        <source>Input Configuration</source>
        <translation>Configuration de l&apos;entrée</translation>
    </message>
    <message>
        <source>Event mode</source>
        <translation>Mode événement</translation>
    </message>
    <message>
        <source>Pull</source>
        <translation>Tirage</translation>
    </message>
    <message>
        <source>Trigger mode</source>
        <translation>Déclenchement</translation>
    </message>
    <message>
        <source>Actual level</source>
        <translation>Niveau actuel</translation>
    </message>
    <message>
        <source>IN 1</source>
        <translation>ENT 1</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Rising/falling</source>
        <translation>Montant/descendant</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>Input bounce time</source>
        <translation>Anti-rebond de l&apos;entrée</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Dead Time (seconde) :</source>
        <translation>Temps mort (secondes) :</translation>
    </message>
    <message>
        <source>Counter view</source>
        <translation>Vue du compteur</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Compteur 1</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Set value</source>
        <translation>Valeur à régler</translation>
    </message>
    <message>
        <source>Reset counter</source>
        <translation>Régler le compteur</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERREUR</translation>
    </message>
    <message>
        <source>Pressure Threshold</source>
        <translation>Seuil de pression</translation>
    </message>
    <message>
        <source>Pressure Bad threshold configuration</source>
        <translation>Mauvaise configuration du seuil de pression</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Keep alive</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive period</source>
        <translation>Impossible de régler la période de keep alive</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Mauvaise configuration radio</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Can&apos;t enable or disable Timestamp</source>
        <translation>Impossible d&apos;activer ou de désactiver l&apos;horodatage</translation>
    </message>
    <message>
        <source>Data logging</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Bad data logging configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Threshold check period</source>
        <translation>Période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Bad period for threshold check</source>
        <translation>Mauvaise période de contrôle des seuils</translation>
    </message>
    <message>
        <source>Radio technology</source>
        <translation>Technologie radio</translation>
    </message>
    <message>
        <source>Bad technology for radio</source>
        <translation>Mauvaise technologie radio</translation>
    </message>
    <message>
        <source>Repeat Unacquitted Frame</source>
        <translation>Répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>Bad repeat unacquitted frame configuration</source>
        <translation>Mauvaise configuration de la répétition des trames non acquittées</translation>
    </message>
    <message>
        <source>LED activation</source>
        <translation>Activation de la LED</translation>
    </message>
    <message>
        <source>Bad Led activation configuration</source>
        <translation>Mauvaise configuration de l&apos;activation de la LED</translation>
    </message>
    <message>
        <source>GPS Activated</source>
        <translation>GPS activé</translation>
    </message>
    <message>
        <source>Bad GPS Activated</source>
        <translation>Mauvaise activation du GPS</translation>
    </message>
    <message>
        <source>Vibration Bounce Time</source>
        <translation>Temps de rebond des vibrations</translation>
    </message>
    <message>
        <source>Bad bounce time for vibration sensor</source>
        <translation>Mauvais temps de rebond du capteur de vibrations</translation>
    </message>
    <message>
        <source>Vibration Dead Time</source>
        <translation>Temps mort des vibrations</translation>
    </message>
    <message>
        <source>Bad dead time for vibration sensor</source>
        <translation>Mauvais temps mort du capteur de vibrations</translation>
    </message>
    <message>
        <source>Data logging extend</source>
        <translation>Enregistrement étendu</translation>
    </message>
    <message>
        <source>Bad data logging extend configuration</source>
        <translation>Mauvaise configuration de l&apos;enregistrement étendu</translation>
    </message>
</context>
<context>
    <name>OldZentaR20Page</name>
    <message>
        <source>Identity not read</source>
        <translation>Identité non lue</translation>
    </message>
</context>
<context>
    <name>OrqRailMod</name>
    <message>
        <source>Modbus frames</source>
        <translation>Trames Modbus</translation>
    </message>
    <message>
        <source>The table read holds %1 Modbus frames; this gateway takes %2. The frames past the first %2 are not shown and will not be written.</source>
        <translation>La table lue contient %1 trames Modbus ; cette passerelle en prend %2. Les trames au-delà des %2 premières ne sont ni affichées ni écrites.</translation>
    </message>
    <message>
        <source>This gateway takes %1 Modbus frames. The frame parameters read at %2 lie past them: they are not shown and will not be written.</source>
        <translation>Cette passerelle prend %1 trames Modbus. Les paramètres de trame lus en %2 sont au-delà : ils ne sont ni affichés ni écrits.</translation>
    </message>
    <message>
        <source>Serial parameters</source>
        <translation>Paramètres série</translation>
    </message>
    <message>
        <source>RS Type:</source>
        <translation>Type RS :</translation>
    </message>
    <message>
        <source>Baudrates:</source>
        <translation>Débits :</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Parité :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Impaire</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Paire</translation>
    </message>
    <message>
        <source>Data bits:</source>
        <translation>Bits de données :</translation>
    </message>
    <message>
        <source>Stop bits:</source>
        <translation>Bits de stop :</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 bit de stop</translation>
    </message>
    <message>
        <source>2 stop bits</source>
        <translation>2 bits de stop</translation>
    </message>
    <message>
        <source>Other parameters</source>
        <translation>Autres paramètres</translation>
    </message>
    <message>
        <source>Keep alive period:</source>
        <translation>Keep alive :</translation>
    </message>
    <message>
        <source>Timeout Modbus:</source>
        <translation>Délai Modbus :</translation>
    </message>
    <message>
        <source>Radio Settings</source>
        <translation>Réglages radio</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Tout supprimer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Debug Rs</source>
        <translation>Débogage RS</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Once every hours</source>
        <translation>Toutes les heures</translation>
    </message>
    <message>
        <source>Once every 2 hours</source>
        <translation>Toutes les 2 heures</translation>
    </message>
    <message>
        <source>Once every 4 hours</source>
        <translation>Toutes les 4 heures</translation>
    </message>
    <message>
        <source>Once every 8 hours</source>
        <translation>Toutes les 8 heures</translation>
    </message>
    <message>
        <source>Once every day</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Once every 2 days</source>
        <translation>Tous les 2 jours</translation>
    </message>
    <message>
        <source>Once every 3 days</source>
        <translation>Tous les 3 jours</translation>
    </message>
    <message>
        <source>Once every 4 days</source>
        <translation>Tous les 4 jours</translation>
    </message>
    <message>
        <source>Once every week</source>
        <translation>Toutes les semaines</translation>
    </message>
    <message>
        <source>Once every month (30 days)</source>
        <translation>Tous les 30 jours</translation>
    </message>
    <message>
        <source>Radio Configuration</source>
        <translation>Configuration radio</translation>
    </message>
    <message>
        <source>Bad Radio Configuration</source>
        <translation>Configuration radio incorrecte</translation>
    </message>
    <message>
        <source>Radio Load: </source>
        <translation>Charge radio : </translation>
    </message>
    <message>
        <source>Modbus frames</source>
        <translation>Trames Modbus</translation>
    </message>
    <message>
        <source>Some frame parameters do not fit the frame records; what did not fit was ignored:

</source>
        <translation>Certains paramètres de trame ne tiennent pas dans leur enregistrement ; ce qui dépassait a été ignoré :

</translation>
    </message>
    <message>
        <source>Delete all frames</source>
        <translation>Supprimer toutes les trames</translation>
    </message>
    <message>
        <source>Are you sure to delete all frames ?</source>
        <translation>Voulez-vous vraiment supprimer toutes les trames ?</translation>
    </message>
    <message>
        <source>No device connected: the Modbus request was not sent.</source>
        <translation>Aucun appareil connecté : la requête Modbus n&apos;a pas été envoyée.</translation>
    </message>
    <message>
        <source>Statement period:</source>
        <translation>Période d&apos;envoi :</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Pairing method:</source>
        <translation>Appairage :</translation>
    </message>
    <message>
        <source>ABP - Activation By Personalization</source>
        <translation>ABP (personnalisée)</translation>
    </message>
    <message>
        <source>OTAA - Over The Air Activation</source>
        <translation>OTAA (par radio)</translation>
    </message>
    <message>
        <source>!!! ADR Desactivated. SF fixed to SF9 !!! 
!!! Only use such configuration  in private network !!!</source>
        <translation>!!! ADR désactivé. SF fixé à SF9 !!! 
!!! N&apos;utilisez cette configuration que sur un réseau privé !!!</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Can&apos;t set unix timestamp</source>
        <translation>Impossible de régler l&apos;horodatage unix</translation>
    </message>
    <message>
        <source>Network parameters</source>
        <translation>Paramètres réseau</translation>
    </message>
    <message>
        <source>Modbus master statement period 1</source>
        <translation>Période d&apos;émission du maître Modbus 1</translation>
    </message>
    <message>
        <source>Radio Frames: </source>
        <translation>Trames radio : </translation>
    </message>
</context>
<context>
    <name>DlgRailModFrame</name>
    <message>
        <source>Modbus Frame</source>
        <translation>Trame Modbus</translation>
    </message>
    <message>
        <source>Radio header</source>
        <translation>En-tête radio</translation>
    </message>
    <message>
        <source>Function code</source>
        <translation>Code fonction</translation>
    </message>
    <message>
        <source>@Device</source>
        <translation>@Appareil</translation>
    </message>
    <message>
        <source>@Register</source>
        <translation>@Registre</translation>
    </message>
    <message>
        <source>Read Coils</source>
        <translation>Lecture de bobines</translation>
    </message>
    <message>
        <source>Read Discrete Inputs</source>
        <translation>Lecture d&apos;entrées discrètes</translation>
    </message>
    <message>
        <source>Read Holding Registers</source>
        <translation>Lecture de registres de maintien</translation>
    </message>
    <message>
        <source>Read Input Registers</source>
        <translation>Lecture de registres d&apos;entrée</translation>
    </message>
    <message>
        <source>Read Coils (0x01)</source>
        <translation>Lecture de bobines (0x01)</translation>
    </message>
    <message>
        <source>Read Discrete Inputs (0x02)</source>
        <translation>Lecture d&apos;entrées discrètes (0x02)</translation>
    </message>
    <message>
        <source>Read Holding Registers (0x03)</source>
        <translation>Lecture de registres de maintien (0x03)</translation>
    </message>
    <message>
        <source>Read Input Registers (0x04)</source>
        <translation>Lecture de registres d&apos;entrée (0x04)</translation>
    </message>
    <message>
        <source>Quantity of Coils</source>
        <translation>Nombre de bobines</translation>
    </message>
    <message>
        <source>Quantity of Discrete Inputs</source>
        <translation>Nombre d&apos;entrées discrètes</translation>
    </message>
    <message>
        <source>Quantity of Holding Registers</source>
        <translation>Nombre de registres de maintien</translation>
    </message>
    <message>
        <source>Quantity of Input Registers</source>
        <translation>Nombre de registres d&apos;entrée</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
</context>
<context>
    <name>WdgRailModTreeViewModbusFrame</name>
    <message>
        <source>Add network and modbus frame</source>
        <translation>Ajouter une trame radio et Modbus</translation>
    </message>
    <message>
        <source>Edit modbus frame</source>
        <translation>Modifier la trame Modbus</translation>
    </message>
    <message>
        <source>Add modbus frame</source>
        <translation>Ajouter une trame Modbus</translation>
    </message>
    <message>
        <source>Delete frame</source>
        <translation>Supprimer la trame</translation>
    </message>
    <message>
        <source>Test modbus frame (Debug Rs)</source>
        <translation>Tester la trame Modbus (débogage RS)</translation>
    </message>
    <message>
        <source>Byte used: </source>
        <translation>Octets utilisés : </translation>
    </message>
    <message>
        <source>Error configuration</source>
        <translation>Erreur de configuration</translation>
    </message>
    <message>
        <source>The configuration of the frame is bad, ther are %1 too many regsiters ! The configuration from device is probably wrong. This frame will be delete.</source>
        <translation>La configuration de la trame est incorrecte : %1 octets de trop ! La configuration lue dans l&apos;appareil est probablement erronée. Cette trame va être supprimée.</translation>
    </message>
    <message>
        <source>Parameter %1 is no Modbus frame and was ignored.</source>
        <translation>Le paramètre %1 n&apos;est pas une trame Modbus et a été ignoré.</translation>
    </message>
    <message>
        <source>Radio frame is full</source>
        <translation>La trame radio est pleine</translation>
    </message>
    <message>
        <source>Too modbus frames</source>
        <translation>Trames Modbus trop nombreuses</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum accumulate register of radio frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : la trame radio ne peut plus recevoir de registres !</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : le nombre maximal de trames est atteint !</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>Too Modbus frames</source>
        <translation>Trop de trames Modbus</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum of Modbus frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : le nombre maximal de trames Modbus est atteint !</translation>
    </message>
    <message>
        <source>Too Radio frames</source>
        <translation>Trop de trames radio</translation>
    </message>
    <message>
        <source>You can&apos;t add a new frame, number of maximum of radio frame as reached !</source>
        <translation>Impossible d&apos;ajouter une trame : le nombre maximal de trames radio est atteint !</translation>
    </message>
    <message>
        <source>Too data for internal buffer</source>
        <translation>Trop de données pour la mémoire tampon interne</translation>
    </message>
    <message>
        <source>With the new Modbus frame, there are too much data to deal for your %1. If you continue, there is probability to get error.</source>
        <translation>Avec cette nouvelle trame Modbus, votre %1 a trop de données à traiter. Si vous continuez, des erreurs sont probables.</translation>
    </message>
    <message>
        <source> Are you sure to continue ?</source>
        <translation> Voulez-vous vraiment continuer ?</translation>
    </message>
</context>
<context>
    <name>ModbusGatewayPage</name>
    <message>
        <source>Modbus frames</source>
        <translation>Trames Modbus</translation>
    </message>
    <message>
        <source>Some frame parameters do not fit the frame records; what did not fit was ignored:

</source>
        <translation>Certains paramètres de trame ne tiennent pas dans leur enregistrement ; ce qui dépassait a été ignoré :

</translation>
    </message>
    <message>
        <source>Delete all frames</source>
        <translation>Supprimer toutes les trames</translation>
    </message>
    <message>
        <source>Are you sure to delete all frames ?</source>
        <translation>Voulez-vous vraiment supprimer toutes les trames ?</translation>
    </message>
    <message>
        <source>No device connected: the Modbus request was not sent.</source>
        <translation>Aucun appareil connecté : la requête Modbus n&apos;a pas été envoyée.</translation>
    </message>
    <message>
        <source>Keep alive</source>
        <translation>Maintien de connexion</translation>
    </message>
    <message>
        <source>Can&apos;t set keep alive</source>
        <translation>Impossible de régler le maintien de connexion</translation>
    </message>
    <message>
        <source>RS parameters</source>
        <translation>Paramètres RS</translation>
    </message>
    <message>
        <source>One or several serial parameters are bad</source>
        <translation>Un ou plusieurs paramètres série sont incorrects</translation>
    </message>
    <message>
        <source>Modbus master timeout</source>
        <translation>Délai du maître Modbus</translation>
    </message>
    <message>
        <source>Modbus master frame %1</source>
        <translation>Trame maître Modbus %1</translation>
    </message>
    <message>
        <source>Bad configuration of frame %1</source>
        <translation>Mauvaise configuration de la trame %1</translation>
    </message>
    <message>
        <source> Modbus Frames: </source>
        <translation> Trames Modbus : </translation>
    </message>
</context>
<context>
    <name>Uart</name>
    <message>
        <source>The serial port &quot;%1&quot; cannot be opened at %2 baud.</source>
        <translation>Le port série « %1 » ne peut pas être ouvert à %2 bauds.</translation>
    </message>
    <message>
        <source>The serial port &quot;%1&quot; cannot be opened: %2</source>
        <translation>Le port série « %1 » ne peut pas être ouvert : %2</translation>
    </message>
</context>
<context>
    <name>Ble</name>
    <message>
        <source>No usable Bluetooth adapter: Bluetooth is missing or switched off on this computer.</source>
        <translation>Aucun adaptateur Bluetooth utilisable : le Bluetooth est absent ou éteint sur cet ordinateur.</translation>
    </message>
</context>
</TS>
