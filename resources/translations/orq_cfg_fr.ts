<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>WdgDataLoggingCfg</name>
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
</TS>
