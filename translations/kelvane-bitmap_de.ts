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
    <name>FailureText</name>
    <message>
        <source>The file is not a picture.</source>
        <translation>Die Datei ist kein Bild.</translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation>Die Datei ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The file is too large to be a picture that can be opened.</source>
        <translation>Die Datei ist zu groß für ein Bild, das sich öffnen lässt.</translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation>Das Bild ist zu groß, um es zu öffnen.</translation>
    </message>
    <message>
        <source>The picture took too long to read.</source>
        <translation>Das Lesen des Bildes hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>The picture could not be read safely on this computer.</source>
        <translation>Das Bild kann auf diesem Computer nicht sicher gelesen werden.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>You are not allowed to read the file.</source>
        <translation>Sie dürfen die Datei nicht lesen.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not an ordinary file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>A part of its path is not a folder.</source>
        <translation>Ein Teil des Pfades ist kein Ordner.</translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message>
        <source>You are not allowed to write there.</source>
        <translation>Sie dürfen dort nicht schreiben.</translation>
    </message>
    <message>
        <source>Its folder does not exist.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>You are not allowed to write in its folder.</source>
        <translation>Sie dürfen in diesen Ordner nicht schreiben.</translation>
    </message>
    <message>
        <source>It is a folder.</source>
        <translation>Es ist ein Ordner.</translation>
    </message>
    <message>
        <source>The reason is not known.</source>
        <translation>Der Grund ist nicht bekannt.</translation>
    </message>
    <message>
        <source>The picture is %1 × %2 pixels; the largest that can be opened is %3 on a side and %4 million pixels.</source>
        <translation>Das Bild hat %1 × %2 Pixel; das größte, das sich öffnen lässt, hat %3 Pixel je Seite und %4 Millionen Pixel.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <comment>a file&apos;s name in a sentence</comment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Cannot open %1.</source>
        <translation>%1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Cannot paste the picture.</source>
        <translation>Das Bild kann nicht eingefügt werden.</translation>
    </message>
    <message>
        <source>Cannot save %1.</source>
        <translation>%1 kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The picture is stored in a way this program cannot read.</source>
        <translation>Das Bild ist auf eine Weise gespeichert, die dieses Programm nicht lesen kann.</translation>
    </message>
</context>
<context>
    <name>FileDialogChoices</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 picture (*.%2)</source>
        <comment>a format&apos;s name, then its extension</comment>
        <translation>%1-Bild (*.%2)</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>turned-%1.png</source>
        <comment>the file name a view from no file is saved under, with the angle</comment>
        <translation>gedreht-%1.png</translation>
    </message>
</context>
<context>
    <name>FolderWalk</name>
    <message>
        <source>skipped %1, which cannot be opened</source>
        <translation>%1 übersprungen, lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>skipped %1 files that cannot be opened</source>
        <translation>%1 Dateien übersprungen, die sich nicht öffnen lassen</translation>
    </message>
    <message>
        <source>the last picture in the folder</source>
        <translation>das letzte Bild im Ordner</translation>
    </message>
    <message>
        <source>the first picture in the folder</source>
        <translation>das erste Bild im Ordner</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>cannot open picture &apos;%1&apos;: %2</source>
        <translation>das Bild „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>PictureSession</name>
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
        <source>Angle in degrees, from -%1 to %1:</source>
        <translation>Winkel in Grad, von -%1 bis %1:</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>&amp;Verkleinern</translation>
    </message>
    <message>
        <source>Actual si&amp;ze</source>
        <translation>&amp;Tatsächliche Größe</translation>
    </message>
    <message>
        <source>&amp;Fit to window</source>
        <translation>&amp;An Fenster anpassen</translation>
    </message>
    <message>
        <source>F&amp;ull screen</source>
        <translation>Vollbild&amp;modus</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>%1 wird geöffnet…</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Opening the pasted picture…</source>
        <translation>Eingefügtes Bild wird geöffnet…</translation>
    </message>
    <message>
        <source>Ne&amp;xt picture</source>
        <translation>Nä&amp;chstes Bild</translation>
    </message>
    <message>
        <source>Pre&amp;vious picture</source>
        <translation>V&amp;orheriges Bild</translation>
    </message>
    <message>
        <source>Recent pict&amp;ures</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Stop openin&amp;g</source>
        <translation>Ö&amp;ffnen abbrechen</translation>
    </message>
    <message>
        <source>&amp;Keep the render when the window repaints</source>
        <translation>Gerendertes Bild beim Neuzeichnen be&amp;wahren</translation>
    </message>
    <message>
        <source>Keys an&amp;d commands…</source>
        <translation>Tasten &amp;und Befehle…</translation>
    </message>
</context>
<context>
    <name>RecentPictures</name>
    <message>
        <source>No pictures yet</source>
        <translation>Noch keine Bilder</translation>
    </message>
    <message>
        <source>&amp;Clear the list</source>
        <translation>Liste &amp;leeren</translation>
    </message>
</context>
<context>
    <name>SaveViewChoice</name>
    <message>
        <source>&amp;Keep:</source>
        <translation>&amp;Behalten:</translation>
    </message>
    <message>
        <source>The whole view</source>
        <translation>Die ganze Ansicht</translation>
    </message>
    <message>
        <source>The turned picture</source>
        <translation>Das gedrehte Bild</translation>
    </message>
    <message>
        <source>Inside the turned picture</source>
        <translation>Innerhalb des gedrehten Bildes</translation>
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
