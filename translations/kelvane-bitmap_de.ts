<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutText</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1 %2&lt;/h3&gt;&lt;p&gt;%1 turns a picture by an angle you set. &quot;L&quot; and &quot;R&quot; preview the turned picture&apos;s outline in steps of 2 degrees, and &quot;Ren&quot; draws the picture itself, turned, pixel by pixel.&lt;/p&gt;&lt;p&gt;Licence: MIT.&lt;/p&gt;&lt;p&gt;The built-in photograph is &quot;chelsea.png&quot; (a cat) from scikit-image&apos;s sample data, CC0 by the photographer (Stefan van der Walt).&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</source>
        <translation>&lt;h3&gt;%1 %2&lt;/h3&gt;&lt;p&gt;%1 dreht ein Bild um einen Winkel, den Sie einstellen. „L“ und „R“ zeigen vorab den Umriss des gedrehten Bildes in Schritten von 2 Grad, und „Ren“ zeichnet das Bild selbst gedreht, Pixel für Pixel.&lt;/p&gt;&lt;p&gt;Lizenz: MIT.&lt;/p&gt;&lt;p&gt;Das eingebaute Foto ist „chelsea.png“ (eine Katze) aus den Beispieldaten von scikit-image, vom Fotografen (Stefan van der Walt) unter CC0 freigegeben.&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>ControlDescriptions</name>
    <message>
        <source>Turn left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <source>Turn the outline 2° counter-clockwise, up to 360°</source>
        <translation>Den Umriss um 2° gegen den Uhrzeigersinn drehen, bis 360°</translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <source>Turn the outline 2° clockwise</source>
        <translation>Den Umriss um 2° im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendern</translation>
    </message>
    <message>
        <source>Draw the picture turned by the angle</source>
        <translation>Das Bild um den Winkel gedreht zeichnen</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Source picture</source>
        <translation>Ausgangsbild</translation>
    </message>
    <message>
        <source>The picture to turn: open another (%1), paste one (%2) or drop a picture file here</source>
        <translation>Das zu drehende Bild: ein anderes öffnen (%1), eines einfügen (%2) oder eine Bilddatei hierher ziehen</translation>
    </message>
    <message>
        <source>Turned picture</source>
        <translation>Gedrehtes Bild</translation>
    </message>
    <message>
        <source>The picture turned by the angle, and the outline of its next turn</source>
        <translation>Das um den Winkel gedrehte Bild und der Umriss seiner nächsten Drehung</translation>
    </message>
    <message>
        <source>; 90° at once with %1</source>
        <translation>; 90° auf einmal mit %1</translation>
    </message>
    <message>
        <source>The angle the picture is turned by, in degrees: %1 and %2 change it, %3 asks for one</source>
        <translation>Der Winkel, um den das Bild gedreht wird, in Grad: %1 und %2 ändern ihn, %3 fragt nach einem</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>cannot open picture &apos;%1&apos;: %2</source>
        <translation>das Bild „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot save the view to &apos;%1&apos;: %2</source>
        <translation>die Ansicht kann nicht als „%1“ gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>PictureSession</name>
    <message>
        <source>Pictures (%1);;All files (*)</source>
        <translation>Bilder (%1);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>cannot paste a picture: %1</source>
        <translation>das Bild kann nicht eingefügt werden: %1</translation>
    </message>
    <message>
        <source>the clipboard holds no picture</source>
        <translation>die Zwischenablage enthält kein Bild</translation>
    </message>
    <message>
        <source>Pasted picture</source>
        <translation>Eingefügtes Bild</translation>
    </message>
    <message>
        <source>Turn &amp;left</source>
        <translation>Nach &amp;links drehen</translation>
    </message>
    <message>
        <source>Turn &amp;right</source>
        <translation>Nach &amp;rechts drehen</translation>
    </message>
    <message>
        <source>Re&amp;nder</source>
        <translation>Re&amp;ndern</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Öffnen…</translation>
    </message>
    <message>
        <source>&amp;Save view as…</source>
        <translation>Ansicht &amp;speichern unter…</translation>
    </message>
    <message>
        <source>&amp;Copy view</source>
        <translation>Ansicht &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste picture</source>
        <translation>Bild &amp;einfügen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Save View</source>
        <translation>Ansicht speichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;All files (*)</source>
        <translation>PNG-Bilder (*.png);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>turned.png</source>
        <comment>the file name a saved view is offered under</comment>
        <translation>gedreht.png</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Turn l&amp;eft 90°</source>
        <translation>Um 90° nach l&amp;inks drehen</translation>
    </message>
    <message>
        <source>Turn ri&amp;ght 90°</source>
        <translation>Um 90° nach rec&amp;hts drehen</translation>
    </message>
    <message>
        <source>&amp;Turn to…</source>
        <translation>Auf Winkel &amp;drehen…</translation>
    </message>
    <message>
        <source>Turn To</source>
        <translation>Auf Winkel drehen</translation>
    </message>
    <message>
        <source>Angle in degrees, from -%1 to %1:</source>
        <translation>Winkel in Grad, von -%1 bis %1:</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
</context>
</TS>
