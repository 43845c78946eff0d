#include "Form.h"

#include "CommandButton.h"
#include "PictureBox.h"
#include "TextBox.h"
#include "Twips.h"
#include "WholePixels.h"

#include <QWidget>

#include <stdexcept>

namespace platform {

namespace {

int pixels(int twips)
{
    return int(realiseWholePixels(pixelsFromTwips(twips)));
}

} // namespace

Form::Form(const FormDefinition &definition)
    : m_window(std::make_unique<QWidget>())
{
    m_window->setWindowTitle(QString::fromStdString(definition.caption));
    m_window->setGeometry(pixels(definition.clientLeft), pixels(definition.clientTop), pixels(definition.clientWidth),
                          pixels(definition.clientHeight));

    for (const ControlDefinition &entry : definition.controls) {
        QWidget *container = m_window.get();
        QPoint containerOrigin(0, 0);
        if (!entry.container.empty()) {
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
        m_byName.emplace(entry.name, made.get());
        m_controls.push_back(std::move(made));
    }
}

Form::~Form() = default;

template <class Kind> Kind &Form::control(std::string_view name) const
{
    const auto found = m_byName.find(name);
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

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_load)
        m_load();
}

void Form::show()
{
    load();
    m_window->show();
}

} // namespace platform
