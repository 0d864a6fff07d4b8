<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>In case of confirmation lacking from the Network Server, the alarm will be repeated %1 time(s) every %2 minute(s) until the frame is confirmed.</source>
        <translation>En l&apos;absence de confirmation du serveur réseau, l&apos;alarme sera répétée %1 fois toutes les %2 minute(s) jusqu&apos;à la confirmation de la trame.</translation>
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
        <translation>Période d&apos;émission rapide</translation>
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
</TS>
