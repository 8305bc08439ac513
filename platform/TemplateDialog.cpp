/*
 * Builds a dialog from a table of control rows. The dialog font gives Windows-style base units,
 * each row's dialog-unit rectangle becomes pixels on a fixed-size client widget, and each control
 * is created by kind and recorded by id. The controls' own signals are re-emitted as
 * controlClicked, selectionChanged, entryChosen and controlDoubleClicked carrying the row id.
 * choice and setChoice read and set radio groups, check boxes and lists through one index. Radio
 * buttons join the group opened by the latest GroupStart row or by the first radio, so table order
 * decides grouping.
 */
#include "TemplateDialog.h"

#include "Fonts.h"
#include "RowListView.h"
#include "WidgetAccess.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace platform {

namespace {

// Rounds half away from zero in 64-bit arithmetic: 10*7/4 = 17.5 gives 18, and -10*7/4 gives -18.
int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

Qt::Alignment textAlignment(unsigned styles)
{
    // Centre wins when both alignment bits are set, and the text always sits at the top.
    if (styles & AlignCentre)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (styles & AlignRight)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

DialogBaseUnits DialogBaseUnits::of(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average letter width is rounded to the nearest pixel: 390 pixels for the 52 letters
    // gives (390+26)/52 = 8.
    return {(letters + 26) / 52, metrics.height()};
}

QRect DialogBaseUnits::toPixels(const QRect& dlu) const
{
    // Horizontal values use a quarter of the base width and vertical values an eighth of the
    // height. With 8 and 16, the rectangle (10, 20, 50, 14) becomes (20, 40, 100, 28).
    return {mulDiv(dlu.x(), width, 4), mulDiv(dlu.y(), height, 8), mulDiv(dlu.width(), width, 4),
            mulDiv(dlu.height(), height, 8)};
}

QSize DialogBaseUnits::toPixels(const QSize& dlu) const
{
    return {mulDiv(dlu.width(), width, 4), mulDiv(dlu.height(), height, 8)};
}

TemplateDialog::TemplateDialog(const DialogLayout& layout, QWidget* parent)
    : QDialog(parent), m_client(new QWidget(this)), m_layout(new QVBoxLayout(this))
{
    QFont font(resolveFontFace(layout.fontFace));
    font.setPointSize(layout.fontPoints);
    setFont(font);
    m_units = DialogBaseUnits::of(font);

    // Zero margins and spacing make the dialog exactly the client size, plus the menu bar when one
    // is set.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client);
    m_client->setFixedSize(m_units.toPixels(layout.dlu));
    setWindowTitle(layout.caption);

    for (const ControlRow& row : layout.controls) {
        QWidget* widget = createControl(row);
        // The id as object name is what eventFilter parses back and what findChild looks up.
        widget->setObjectName(QString::number(row.id));
        QRect place = m_units.toPixels(row.dlu);
        if (row.kind == ControlKind::ComboBox)  // the template height is the dropped list's
            place.setHeight(widget->sizeHint().height());
        widget->setGeometry(place);
        widget->setEnabled(!(row.styles & Disabled));
        widget->setVisible(!(row.styles & Hidden));
        // Lowered to the bottom of the stacking order so controls placed over the frame stay
        // visible and clickable.
        if (row.kind == ControlKind::GroupBox)
            widget->lower();
        // A repeated id replaces the earlier entry, so control() finds the last one.
        m_controls.insert(row.id, widget);
    }
}

QWidget* TemplateDialog::control(int id) const
{
    return m_controls.value(id, nullptr);
}

void TemplateDialog::setMenuBar(QMenuBar* menuBar)
{
    m_layout->setMenuBar(menuBar);
}

int TemplateDialog::checkedRadio(int firstId) const
{
    // firstId may be any button of the group; the index is that button's position in the group's
    // button list.
    auto* first = control<QRadioButton>(firstId);
    if (!first || !first->group())
        return -1;
    const QList<QAbstractButton*> buttons = first->group()->buttons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void TemplateDialog::checkRadio(int firstId, int index)
{
    auto* first = control<QRadioButton>(firstId);
    if (!first || !first->group())
        return;
    QButtonGroup* group = first->group();
    const QList<QAbstractButton*> buttons = group->buttons();
    if (index >= 0 && index < buttons.size()) {
        buttons[index]->setChecked(true);
        return;
    }
    // None checked: lift exclusivity for the moment it takes to clear them.
    group->setExclusive(false);
    for (QAbstractButton* button : buttons)
        button->setChecked(false);
    group->setExclusive(true);
}

int TemplateDialog::choice(int id) const
{
    QWidget* widget = control(id);
    // A radio id reads its whole group, and anything that is neither a radio nor a check box is
    // treated as a list.
    if (qobject_cast<QRadioButton*>(widget))
        return checkedRadio(id);
    if (qobject_cast<QCheckBox*>(widget))
        return widgetChecked(widget) ? 1 : 0;
    return selectedWidgetLine(widget);
}

void TemplateDialog::setChoice(int id, int index)
{
    QWidget* widget = control(id);
    if (qobject_cast<QRadioButton*>(widget))
        checkRadio(id, index);
    else if (qobject_cast<QCheckBox*>(widget))
        setWidgetChecked(widget, index == 1);
    else
        selectWidgetLine(widget, index);
}

void TemplateDialog::addChoices(int id, const QStringList& entries)
{
    for (const QString& entry : entries)
        addWidgetLine(control(id), entry);
}

void TemplateDialog::dispatchEdits(int okId, int cancelId)
{
    // Each call adds another pair of connections, so a dialog calls this once.
    connect(this, &TemplateDialog::controlClicked, this, [this, okId, cancelId](int id) {
        if (id == okId)
            accept();
        else if (id == cancelId)
            reject();
        else
            OnControlChange(id);
    });
    // List box selections, reported through selectionChanged, are not routed here.
    connect(this, &TemplateDialog::entryChosen, this, &TemplateDialog::OnControlChange);
}

void TemplateDialog::OnControlChange(int)
{
}

QWidget* TemplateDialog::createControl(const ControlRow& row)
{
    const int id = row.id;
    switch (row.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(row.text, m_client);
        // With auto-default off, Enter clicks only the button marked DefaultButton instead of
        // whichever button has focus.
        button->setAutoDefault(false);
        button->setDefault(row.styles & DefaultButton);
        connect(button, &QPushButton::clicked, this, [this, id] { emit controlClicked(id); });
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(row.text, m_client);
        connect(box, &QCheckBox::clicked, this, [this, id] { emit controlClicked(id); });
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(row.text, m_client);
        // A GroupStart row, or the dialog's first radio, opens a new exclusive group. Later radios
        // join it even with other controls between them.
        if ((row.styles & GroupStart) || !m_currentRadioGroup)
            m_currentRadioGroup = new QButtonGroup(this);
        m_currentRadioGroup->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, id] { emit controlClicked(id); });
        return radio;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(row.text, m_client);
    case ControlKind::Static: {
        auto* label = new QLabel(row.text, m_client);
        label->setAlignment(textAlignment(row.styles));
        // Only notifying labels are watched, so double clicks on other labels are ignored.
        if (row.styles & Notify)
            label->installEventFilter(this);
        return label;
    }
    case ControlKind::Edit: {
        if (row.styles & Multiline) {
            auto* edit = new QPlainTextEdit(row.text, m_client);
            edit->setReadOnly(row.styles & ReadOnly);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            return edit;
        }
        auto* edit = new QLineEdit(row.text, m_client);
        edit->setReadOnly(row.styles & ReadOnly);
        return edit;
    }
    case ControlKind::ListBox: {
        QListView* list = nullptr;
        // Fills run under a signal blocker, so these report the user's mouse and keys only.
        if (row.styles & RowsOnDemand) {
            auto* rows = new RowListView(m_client);
            connect(rows, &RowListView::currentRowChanged, this, [this, id] { emit selectionChanged(id); });
            list = rows;
        } else {
            auto* lines = new QListWidget(m_client);
            lines->setSortingEnabled(row.styles & Sorted);
            connect(lines, &QListWidget::currentRowChanged, this, [this, id] { emit selectionChanged(id); });
            list = lines;
        }
        if (row.styles & NoSelection)
            list->setSelectionMode(QAbstractItemView::NoSelection);
        const auto policy = (row.styles & ScrollBars) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        list->setHorizontalScrollBarPolicy(policy);
        list->setVerticalScrollBarPolicy(policy);
        return list;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(m_client);
        // Choosing the entry already selected is no change. Fills and selections by
        // the program run under a signal blocker, so only the user's changes count.
        auto changed = std::make_shared<bool>(false);
        // The flag is shared by both handlers and outlives this function. It is set by any index
        // change and read when activated arrives.
        connect(combo, &QComboBox::currentIndexChanged, this, [changed] { *changed = true; });
        connect(combo, &QComboBox::activated, this, [this, id, changed] {
            // std::exchange both tests and resets the flag, so picking the entry already shown
            // reports only entryChosen.
            if (std::exchange(*changed, false))
                emit selectionChanged(id);
            emit entryChosen(id);
        });
        return combo;
    }
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(m_client);
        // The bar starts empty on a 0 to 100 scale, without text.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::Tab:
        return new QTabWidget(m_client);
    }
    // Reached only for a kind outside the listed cases; an empty widget still gives the id a
    // control.
    return new QWidget(m_client);
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        bool ok = false;
        // Only notifying labels install this filter, and their object name is their id. A watched
        // object whose name is not a number falls through to QDialog.
        const int id = watched->objectName().toInt(&ok);
        if (ok) {
            emit controlDoubleClicked(id);
            // Returning true consumes the double click.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace platform
