<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>OrqObject</name>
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
</context>
</TS>
