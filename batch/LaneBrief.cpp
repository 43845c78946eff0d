/*
 * Flattens a LaneBrief into one string of NUL-ended fields and builds it again from such a string.
 * Nothing in the bytes names a field, so the encoder and decoder must keep the same order, and a
 * change to one needs the same change in the other. The decoder reads straight through with
 * Fields, which remembers the first failure, and judges the result once at the end.
 */
#include "LaneBrief.h"

#include <QByteArrayList>
#include <QFile>

namespace batch {

namespace {

// Reads the fields one by one; any that is missing or not a number fails
// the whole brief.
class Fields
{
public:
    // "a\0b\0" splits into "a", "b" and an empty field, which is dropped; bytes cut off inside a
    // field leave a last field that isn't empty, and the brief fails.
    explicit Fields(const QByteArray &bytes) : m_fields(bytes.split('\0'))
    {
        // The last field's NUL leaves an empty field after it.
        m_ok = !m_fields.isEmpty() && m_fields.takeLast().isEmpty();
    }

    QByteArray next()
    {
        if (m_next >= m_fields.size()) {
            m_ok = false;
            return {};
        }
        return m_fields[m_next++];
    }

    // A failure stays recorded: a later good number can't set m_ok again.
    qlonglong number()
    {
        bool ok = false;
        const qlonglong value = next().toLongLong(&ok);
        m_ok = m_ok && ok;
        return value;
    }

    qulonglong unsignedNumber()
    {
        bool ok = false;
        const qulonglong value = next().toULongLong(&ok);
        m_ok = m_ok && ok;
        return value;
    }

    // Fields left over fail the brief too, so this holds only after the last read; good() is the
    // test for use midway.
    bool ok() const { return m_ok && m_next == m_fields.size(); }
    bool good() const { return m_ok; }

private:
    QByteArrayList m_fields;
    qsizetype m_next = 0;
    bool m_ok = false;
};

} // namespace

QByteArray encodeLaneBrief(const LaneBrief &brief)
{
    QByteArrayList fields{QByteArray::number(qlonglong(brief.render.angle)),
                          drawing::viewCropName(brief.render.crop).toUtf8(),
                          QByteArray::number(brief.render.background),
                          QFile::encodeName(brief.render.folder),
                          brief.render.format.toUtf8(),
                          brief.render.replace == FolderRender::Replace::Existing ? "force" : "keep",
                          QByteArray::number(brief.threads),
                          QByteArray::number(qulonglong(brief.kept.size()))};
    // Three fields for each file, after their count. The two lists run in parallel, so
    // keptPictures needs a name for every entry of kept.
    for (std::size_t i = 0; i < brief.kept.size(); ++i)
        fields << QByteArray::number(qulonglong(brief.kept[i].device)) << QByteArray::number(qulonglong(brief.kept[i].inode))
               << QByteArray::fromStdString(brief.keptPictures[i].native());
    fields << QByteArray::number(qulonglong(brief.render.pictures.size()));
    for (const std::filesystem::path &picture : brief.render.pictures)
        fields << QByteArray::fromStdString(picture.native());
    QByteArray bytes;
    for (const QByteArray &field : fields)
        bytes += field + '\0';
    return bytes;
}

std::optional<LaneBrief> decodeLaneBrief(const QByteArray &bytes)
{
    Fields fields(bytes);
    LaneBrief brief;
    brief.render.angle = fields.number();
    const std::optional<drawing::ViewCrop> crop = drawing::viewCropNamed(QString::fromUtf8(fields.next()));
    brief.render.crop = crop.value_or(drawing::ViewCrop::View);
    // Held at full width, so that the check below still sees a value above 32 bits after the
    // narrowing.
    const qulonglong background = fields.unsignedNumber();
    brief.render.background = raster::Colour(background);
    brief.render.folder = QFile::decodeName(fields.next());
    brief.render.format = QString::fromUtf8(fields.next());
    const QByteArray replace = fields.next();
    brief.render.replace = replace == "force" ? FolderRender::Replace::Existing : FolderRender::Replace::Nothing;
    brief.threads = int(fields.number());
    const qulonglong kept = fields.unsignedNumber();
    // The count comes from the bytes, so good() ends the loop at the first missing field, however
    // large the count is.
    for (qulonglong i = 0; i < kept && fields.good(); ++i) {
        const dev_t device = dev_t(fields.unsignedNumber());
        const ino_t inode = ino_t(fields.unsignedNumber());
        brief.kept.push_back({device, inode});
        brief.keptPictures.emplace_back(fields.next().toStdString());
    }
    const qulonglong pictures = fields.unsignedNumber();
    for (qulonglong i = 0; i < pictures && fields.good(); ++i)
        brief.render.pictures.emplace_back(fields.next().toStdString());
    if (!fields.ok() || !crop || !(raster::isColour(raster::Colour(background)) || background == raster::Transparent) || background > 0xFFFFFFFFull || (replace != "force" && replace != "keep") || brief.threads < 0)
        return std::nullopt;
    return brief;
}

} // namespace batch
