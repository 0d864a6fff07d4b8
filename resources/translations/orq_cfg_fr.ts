<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
