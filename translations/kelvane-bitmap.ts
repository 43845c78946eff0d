<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AboutText</name>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1 %2&lt;/h3&gt;&lt;p&gt;%1 turns a picture by an angle you set. &quot;L&quot; and &quot;R&quot; preview the turned picture&apos;s outline in steps of 2 degrees, and &quot;Ren&quot; draws the picture itself, turned, pixel by pixel.&lt;/p&gt;&lt;p&gt;Licence: MIT.&lt;/p&gt;&lt;p&gt;The built-in photograph is &quot;chelsea.png&quot; (a cat) from scikit-image&apos;s sample data, CC0 by the photographer (Stefan van der Walt).&lt;/p&gt;&lt;p&gt;Qt %3&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControlDescriptions</name>
    <message>
        <source>Turn left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the outline 2° counter-clockwise, up to 360°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the outline 2° clockwise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw the picture turned by the angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture to turn: open another (%1), paste one (%2) or drop a picture file here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture turned by the angle, and the outline of its next turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 90° at once with %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The angle the picture is turned by, in degrees: %1 and %2 change it, %3 asks for one</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>The file is not a picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged or incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is too large to be a picture that can be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is too large to be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture took too long to read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be read safely on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to read the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not an ordinary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A part of its path is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to write there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its folder does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are not allowed to write in its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reason is not known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is %1 × %2 pixels; the largest that can be opened is %3 on a side and %4 million pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”</source>
        <comment>a file&apos;s name in a sentence</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot paste the picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is stored in a way this program cannot read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDialogChoices</name>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 picture (*.%2)</source>
        <comment>a format&apos;s name, then its extension</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>turned-%1.png</source>
        <comment>the file name a view from no file is saved under, with the angle</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderWalk</name>
    <message>
        <source>skipped %1, which cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>skipped %1 files that cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last picture in the folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the first picture in the folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>cannot open picture &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureSession</name>
    <message>
        <source>Pasted picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn &amp;left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn &amp;right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;nder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save view as…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn l&amp;eft 90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn ri&amp;ght 90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Turn to…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle in degrees, from -%1 to %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual si&amp;ze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fit to window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ull screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening the pasted picture…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne&amp;xt picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent pict&amp;ures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop openin&amp;g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep the render when the window repaints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys an&amp;d commands…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecentPictures</name>
    <message>
        <source>No pictures yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear the list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveViewChoice</name>
    <message>
        <source>&amp;Keep:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The turned picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inside the turned picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>standard input</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
