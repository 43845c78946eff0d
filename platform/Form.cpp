/*
 * Builds a window from a definition: a scroll area fills it, a client widget lies in that, and the
 * controls lie on the client or on a picture box. The controls are made once, in the constructor,
 * and then looked up by name and kind. Showing the window first runs the load handler, a single
 * time. Dropped files reach their handler through an event filter on the window, and the dialogs
 * are modal over that window.
 */
#include "Form.h"

#include "CommandButton.h"
#include "PictureBox.h"
#include "TextBox.h"
#include "Twips.h"
#include "raster/PixelRounding.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

int pixels(int twips)
{
    return int(roundToPixel(pixelsFromTwips(twips)));
}

// The path of the first local file among dropped URLs, or empty.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    // URLs that are not local files are passed over: a web link followed by two files gives the
    // first of the files.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// Accepts drops of local files on the window and hands them on.
class Form::DropFilter : public QObject
{
public:
    // The window is the filter's parent, so the filter is deleted along with it.
    explicit DropFilter(Form &form) : QObject(form.m_window.get()), m_form(form) {}

    // Drag-enter and drop events end here even when they bring no local file, so the window does
    // not handle them itself; other events go on to it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter) {
            auto *enter = static_cast<QDragEnterEvent *>(event);
            if (m_form.m_fileDrop && !droppedFile(enter->mimeData()).isEmpty())
                enter->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = droppedFile(drop->mimeData());
            if (m_form.m_fileDrop && !path.isEmpty()) {
                drop->acceptProposedAction();
                m_form.m_fileDrop(path);
            }
            return true;
        }
        return false;
    }

private:
    Form &m_form;
};

Form::Form(const FormDefinition &definition)
    : m_window(std::make_unique<QWidget>())
{
    m_window->setWindowTitle(QString::fromStdString(definition.caption));
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(m_window.get());
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Tab moves between the controls only: the arrow keys that would scroll
    // it are the window's own.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // Made without a parent: setWidget() below gives it to the scroll area, which then owns it.
    m_client = new QWidget;
    m_scrollArea->setWidget(m_client);
    layout->addWidget(m_scrollArea);
    m_window->move(pixels(definition.clientLeft), pixels(definition.clientTop));
    // Needs the client widget and the scroll area, so it comes after both are made.
    setClientSize(QSize(pixels(definition.clientWidth), pixels(definition.clientHeight)));

    for (const ControlDefinition &entry : definition.controls) {
        QWidget *container = m_client;
        QPoint containerOrigin(0, 0);
        if (!entry.container.empty()) {
            // Looks among the controls made so far, so a container must stand before its contents
            // in the definition; otherwise pictureBox() throws std::out_of_range.
            const PictureBox &box = pictureBox(entry.container);
            container = box.widget();
            containerOrigin = box.clientOrigin();
        }
        std::unique_ptr<Control> made;
        switch (entry.kind) {
        case ControlKind::PictureBox:
            made = std::make_unique<PictureBox>(entry, container, containerOrigin);
            break;
        case ControlKind::CommandButton:
            made = std::make_unique<CommandButton>(entry, container, containerOrigin);
            break;
        case ControlKind::TextBox:
            made = std::make_unique<TextBox>(entry, container, containerOrigin);
            break;
        }
        // The map takes a plain pointer while m_controls takes ownership. The name is entered
        // first, because `made` is empty once it has been moved from.
        m_byName.emplace(entry.name, made.get());
        m_controls.push_back(std::move(made));
    }
}

Form::~Form() = default;

template <class Kind> Kind &Form::control(std::string_view name) const
{
    const auto found = m_byName.find(name);
    // The cast gives null for a control of another kind, so a wrong kind throws just as an unknown
    // name does.
    Kind *kind = found == m_byName.end() ? nullptr : dynamic_cast<Kind *>(found->second);
    if (!kind)
        throw std::out_of_range("no such control: " + std::string(name));
    return *kind;
}

PictureBox &Form::pictureBox(std::string_view name) const
{
    return control<PictureBox>(name);
}

CommandButton &Form::commandButton(std::string_view name) const
{
    return control<CommandButton>(name);
}

TextBox &Form::textBox(std::string_view name) const
{
    return control<TextBox>(name);
}

QSize Form::clientSize() const
{
    return m_client->size();
}

void Form::setClientSize(QSize size)
{
    // The client keeps its full size even when the window has to be smaller; the scroll area then
    // shows a part of it.
    m_client->setFixedSize(size);
    QSize window = size;
    if (const QScreen *screen = m_window->screen()) {
        const QSize available = screen->availableGeometry().size();
        if (window.width() > available.width() || window.height() > available.height()) {
            // Room for the scroll bars of a client area that does not fit.
            const int bar = m_scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            // Both directions get room for a bar, up to the screen's limit. A client of 1000 x
            // 2000 on 1920 x 1080 available, with bars of 16, gives a window of 1016 x 1080.
            window = QSize(std::min(window.width() + bar, available.width()),
                           std::min(window.height() + bar, available.height()));
        }
    }
    m_window->resize(window);
}

QPoint Form::position() const
{
    return m_window->pos();
}

void Form::moveTo(QPoint position)
{
    m_window->move(position);
}

void Form::setFileDropHandler(std::function<void(const QString &path)> handler)
{
    m_fileDrop = std::move(handler);
    m_window->setAcceptDrops(true);
    // Drops are neither accepted nor filtered until a handler is set.
    m_window->installEventFilter(new DropFilter(*this));
}

QString Form::askForFileToOpen(const QString &title, const QString &filter) const
{
    // Empty when the user cancels, as is the name from askForFileToSave().
    return QFileDialog::getOpenFileName(m_window.get(), title, QString(), filter);
}

QString Form::askForFileToSave(const QString &title, const QString &filter, const QString &suggestion) const
{
    return QFileDialog::getSaveFileName(m_window.get(), title, suggestion, filter);
}

void Form::close()
{
    m_window->close();
}

void Form::showError(const QString &message) const
{
    // Titled with the program's name, whatever picture the window shows.
    QMessageBox::warning(m_window.get(), QGuiApplication::applicationDisplayName(), message);
}

void Form::showAbout(const QString &title, const QString &text, const QIcon &icon) const
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_window.get());
    // As large as Qt's own About box shows a window's icon.
    box.setIconPixmap(icon.pixmap(QSize(64, 64)));
    box.exec();
}

void Form::setShownFile(const QString &path)
{
    // An empty title lets Qt make one from the file path.
    m_window->setWindowTitle(QString());
    m_window->setWindowFilePath(path);
}

void Form::setShownName(const QString &name)
{
    // Cleared as well, or the window would stay tied to the file shown before.
    m_window->setWindowFilePath(QString());
    m_window->setWindowTitle(name);
}

void Form::load()
{
    if (m_loaded)
        return;
    // Set before the handler runs, so that a handler which calls load() or show() does not start
    // itself again.
    m_loaded = true;
    if (m_load)
        m_load();
}

void Form::show()
{
    // Comes first, so that what the handler sets up is in place when the window appears; on later
    // calls it does nothing.
    load();
    m_window->show();
}

} // namespace platform
