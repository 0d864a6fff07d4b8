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
</context>
</TS>
