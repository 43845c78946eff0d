#include "Form.h"

#include "CommandButton.h"
#include "DialogFlags.h"
#include "FailureBox.h"
#include "PictureBox.h"
#include "SaveFileDialog.h"
#include "SystemRepaintWatcher.h"
#include "TextBox.h"
#include "messages/EscapedText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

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
    explicit DropFilter(Form &form) : QObject(form.m_content), m_form(form) {}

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

// Tells the form when the window's frame changed size, as the window
// system reports it, with a move or resize.
class Form::FrameWatcher : public QObject
{
public:
    explicit FrameWatcher(Form &form) : QObject(form.m_content), m_form(form)
    {
        m_form.m_frameExtent = m_form.frameExtent();
        m_form.m_window->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
            return false;
        const QSize frame = m_form.frameExtent();
        if (frame != m_form.m_frameExtent) {
            m_form.m_frameExtent = frame;
            if (m_form.m_frameChanged && m_form.m_loaded)
                m_form.m_frameChanged();
            else
                m_form.keepWithinScreen();
        }
        return false;
    }

private:
    Form &m_form;
};

// Tells the form of what the user and the window system do to the window:
// a resize that is not the program's own, the window closing and a
// Ctrl+wheel over the client area.
class Form::WindowWatcher : public QObject
{
public:
    explicit WindowWatcher(Form &form)
        : QObject(form.m_content)
        , m_form(form)
    {
        m_form.m_window->installEventFilter(this);
        m_form.m_scrollArea->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize: {
            const auto *resize = static_cast<const QResizeEvent *>(event);
            if (watched == m_form.m_window.get() && resize->size() != resize->oldSize() &&
                !SystemRepaintWatcher::isProgramsSize(*m_form.m_window, resize->size()) && m_form.m_loaded &&
                m_form.m_userResized)
                m_form.m_userResized();
            break;
        }
        case QEvent::Close:
            if (watched == m_form.m_window.get() && m_form.m_closing)
                m_form.m_closing();
            break;
        case QEvent::Wheel: {
            const auto *wheel = static_cast<const QWheelEvent *>(event);
            if (watched != m_form.m_window.get() && (wheel->modifiers() & Qt::ControlModifier) && m_form.m_zoomWheel) {
                const QPoint inClient =
                    m_form.m_client->mapFrom(m_form.m_scrollArea->viewport(), wheel->position().toPoint());
                m_form.m_zoomWheel(wheel->angleDelta().y(), inClient, wheel->globalPosition().toPoint());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    Form &m_form;
};

Form::Form(const FormDefinition &definition)
    : m_window(std::make_unique<QWidget>())
{
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_window->move(definition.clientLeft, definition.clientTop);
    build(definition);
}

Form::Form(const FormDefinition &definition, Form &replaced)
    : m_window(std::move(replaced.m_window))
{
    // The old controls' widgets, commands and handlers go with its content.
    delete replaced.m_content;
    replaced.m_content = nullptr;
    replaced.m_scrollArea = nullptr;
    replaced.m_client = nullptr;
    m_window->setWindowFilePath(QString());
    build(definition);
    m_content->show();
}

void Form::build(const FormDefinition &definition)
{
    m_window->setWindowTitle(QString::fromStdString(definition.caption));
    m_content = new QWidget(m_window.get());
    m_window->layout()->addWidget(m_content);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(m_content);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Tab moves between the controls only: the arrow keys that would scroll
    // it are the window's own.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_client = new QWidget;
    m_scrollArea->setWidget(m_client);
    layout->addWidget(m_scrollArea);
    new FrameWatcher(*this);
    new WindowWatcher(*this);
    for (const QScrollBar *bar : {m_scrollArea->horizontalScrollBar(), m_scrollArea->verticalScrollBar()}) {
        QObject::connect(bar, &QScrollBar::valueChanged, m_content, [this] { partInSightChanged(); });
        QObject::connect(bar, &QScrollBar::rangeChanged, m_content, [this] { partInSightChanged(); });
    }
    setClientSize(QSize(definition.clientWidth, definition.clientHeight));
}

Form::~Form() = default;

template <class Kind> Kind &Form::add(const ControlDefinition &definition, PictureBox *lyingOn)
{
    QWidget *container = lyingOn ? lyingOn->widget() : m_client;
    const QPoint containerOrigin = lyingOn ? lyingOn->clientOrigin() : QPoint(0, 0);
    auto made = std::make_unique<Kind>(definition, container, containerOrigin);
    Kind &control = *made;
    if (lyingOn)
        control.lieOn(*lyingOn);
    m_controls.push_back(std::move(made));
    return control;
}

template PictureBox &Form::add<PictureBox>(const ControlDefinition &, PictureBox *);
template CommandButton &Form::add<CommandButton>(const ControlDefinition &, PictureBox *);
template TextBox &Form::add<TextBox>(const ControlDefinition &, PictureBox *);

QSize Form::clientSize() const
{
    return m_client->size();
}

void Form::setClientSize(QSize size, WindowSizing sizing)
{
    m_client->setFixedSize(size);
    if (sizedByWindowSystem() || sizing == WindowSizing::Kept)
        return;
    QSize window = sizing == WindowSizing::GrowsToClient ? size.expandedTo(m_window->size()) : size;
    const QSize room = roomForClient();
    if (window.width() > room.width() || window.height() > room.height()) {
        // Room for the scroll bars of a client area that does not fit.
        const int bar = m_scrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        window = QSize(std::min(window.width() + bar, room.width()), std::min(window.height() + bar, room.height()));
    }
    SystemRepaintWatcher::resizeByProgram(*m_window, window);
    keepWithinScreen();
}

// What the frame adds to the window's size; nothing before the window
// system has framed it.
QSize Form::frameExtent() const
{
    return m_window->frameGeometry().size() - m_window->size();
}

bool Form::sizedByWindowSystem() const
{
    return m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

QSize Form::windowRoom() const
{
    return m_window->size();
}

QPoint Form::framePosition() const
{
    if (!sizedByWindowSystem())
        return m_window->pos();
    // The frame's corner as far from the client area's as it is now.
    return m_window->normalGeometry().topLeft() - (m_window->geometry().topLeft() - m_window->pos());
}

void Form::moveFrameTo(QPoint position)
{
    m_window->move(position);
    keepWithinScreen();
}

bool Form::fullScreen() const
{
    return m_window->windowState() & Qt::WindowFullScreen;
}

void Form::setFullScreen(bool fullScreen)
{
    if (fullScreen == this->fullScreen())
        return;
    m_window->setWindowState(m_window->windowState() ^ Qt::WindowFullScreen);
    // Qt shows a full-screen window only when asked to show it.
    if (m_window->isVisible())
        m_window->show();
}

void Form::keepInSight(PictureBox &box)
{
    m_keptInSight.push_back(&box);
    box.setContainerPartInSight([this] { return clientPartInSight(); });
}

// Everything along a scroll bar that has nothing to scroll, which a window
// not laid out yet has neither, however large the client area grows.
QRect Form::clientPartInSight() const
{
    const QScrollBar *across = m_scrollArea->horizontalScrollBar();
    const QScrollBar *down = m_scrollArea->verticalScrollBar();
    const QSize viewport = m_scrollArea->viewport()->size();
    const int left = across->maximum() > 0 ? across->value() : 0;
    const int width = across->maximum() > 0 ? viewport.width() : QWIDGETSIZE_MAX;
    const int top = down->maximum() > 0 ? down->value() : 0;
    const int height = down->maximum() > 0 ? viewport.height() : QWIDGETSIZE_MAX;
    return QRect(left, top, width, height);
}

// Once the scroll area has set its scroll bars' ranges, values and steps
// and laid out its viewport, which it does one after another.
void Form::partInSightChanged()
{
    if (m_partInSightPending)
        return;
    m_partInSightPending = true;
    QMetaObject::invokeMethod(
        m_content,
        [this] {
            m_partInSightPending = false;
            for (PictureBox *box : m_keptInSight)
                box->containerScrolled();
        },
        Qt::QueuedConnection);
}

void Form::scrollClientPointTo(QPoint inClient, QPoint onScreen)
{
    const QPoint inViewport = m_scrollArea->viewport()->mapFromGlobal(onScreen);
    m_scrollArea->horizontalScrollBar()->setValue(inClient.x() - inViewport.x());
    m_scrollArea->verticalScrollBar()->setValue(inClient.y() - inViewport.y());
}

QSize Form::roomForClient() const
{
    if (sizedByWindowSystem())
        return m_window->size();
    const QScreen *screen = m_window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size() - frameExtent();
}

void Form::keepWithinScreen()
{
    const QScreen *screen = m_window->screen();
    if (!screen || sizedByWindowSystem())
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = m_window->size() + frameExtent();
    // A top-level widget's position is its frame's.
    const auto within = [](int at, int length, int first, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    const QPoint at(within(m_window->x(), frame.width(), available.left(), available.width()),
                    within(m_window->y(), frame.height(), available.top(), available.height()));
    if (at != m_window->pos())
        m_window->move(at);
}

void Form::setFileDropHandler(std::function<void(const QString &path)> handler)
{
    m_fileDrop = std::move(handler);
    m_window->setAcceptDrops(true);
    // The filter belongs to the content, and stops filtering when it goes.
    m_window->installEventFilter(new DropFilter(*this));
}

QString Form::askForFileToOpen(const QString &title, const QString &filter, const QString &folder) const
{
    return QFileDialog::getOpenFileName(m_window.get(), title, folder, filter);
}

QString Form::askForFileToSave(const QString &title, const QString &filter, const QString &suggestion,
                               QString *chosenFilter) const
{
    return QFileDialog::getSaveFileName(m_window.get(), title, suggestion, filter, chosenFilter);
}

SaveFileAnswer Form::askForFileToSave(const SaveFileQuestion &question) const
{
    return askForFileToSaveWithChoice(m_window.get(), question);
}

void Form::close()
{
    m_window->close();
}

void Form::showError(const QString &text, const QString &informativeText) const
{
    showFailureBox(m_window.get(), text, informativeText);
}

void Form::showAbout(const QString &title, const QString &text, const QIcon &icon) const
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_window.get());
    box.setWindowFlags(smallDialogFlags());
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

// A file's name may hold line breaks or escape codes: the title stays one
// line of plain text.
void Form::setShownName(const QString &name)
{
    m_window->setWindowFilePath(QString());
    m_window->setWindowTitle(messages::withControlsEscaped(name));
}

void Form::setShownFile(const QString &path, const QString &note)
{
    m_window->setWindowFilePath(path);
    m_window->setWindowTitle(messages::withControlsEscaped(QStringLiteral("%1 (%2)").arg(QFileInfo(path).fileName(), note)));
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
    load();
    m_window->show();
    keepWithinScreen();
}

} // namespace platform
