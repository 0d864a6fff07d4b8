<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
</context>
</TS>
