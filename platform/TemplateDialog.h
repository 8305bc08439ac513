#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;
class QMenuBar;

namespace platform {

enum class ControlKind { PushButton, CheckBox, RadioButton, GroupBox, Static, Edit, ListBox, ComboBox, Progress, Tab };

// Style bits of a control row.
enum ControlStyle : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    ReadOnly = 1u << 2,
    GroupStart = 1u << 3,   // a radio button that starts a new group
    Notify = 1u << 4,       // a static text that reports double clicks
    NoSelection = 1u << 5,  // a list box whose lines cannot be selected
    Multiline = 1u << 6,
    AlignCentre = 1u << 7,
    AlignRight = 1u << 8,
    Uppercase = 1u << 9,
    ScrollBars = 1u << 10,
    Sorted = 1u << 11,
    DefaultButton = 1u << 12,  // the push button that Enter clicks
    RowsOnDemand = 1u << 13,   // a list box that formats a row only when it is shown
};

struct ControlRow {
    int id;
    ControlKind kind;
    QString text;
    QRect dlu;  // x, y, width, height in dialog units
    unsigned styles = 0;
};

struct DialogLayout {
    QString caption;
    QSize dlu;  // client size in dialog units
    QString fontFace;
    int fontPoints;
    QList<ControlRow> controls;
};

// Dialog unit base of a font, as Windows computes it.
struct DialogBaseUnits {
    int width;   // average width of "A".."Z" and "a".."z"
    int height;  // font height in pixels

    static DialogBaseUnits of(const QFont& font);
    QRect toPixels(const QRect& dlu) const;
    QSize toPixels(const QSize& dlu) const;
};

// A dialog built from a control table. Controls live on the client area, are
// placed from their dialog-unit rectangles and carry their identifier as their
// object name, so `control(1002)` and `findChild<QWidget*>("1002")` both find them.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogLayout& layout, QWidget* parent = nullptr);

    QWidget* control(int id) const;
    template <class T>
    T* control(int id) const { return qobject_cast<T*>(control(id)); }

    QWidget* clientArea() const { return m_client; }
    const DialogBaseUnits& baseUnits() const { return m_units; }

    // Radio group that starts with `firstId`: index of the checked button, -1 for none.
    int checkedRadio(int firstId) const;
    void checkRadio(int firstId, int index);

    // The choice a control shows: entry of a drop-down list or list box, 0 or 1
    // of a check box, checked radio of the group the radio starts; -1 for none.
    int choice(int id) const;
    // The program's choice, reported as no change; an index out of range selects none.
    void setChoice(int id, int index);
    // Entries appended to a drop-down list or list box, reported as no change.
    void addChoices(int id, const QStringList& entries);

signals:
    // A push button, check box or radio button was clicked by the user.
    void controlClicked(int id);
    // The user chose another entry of a combo box, or an entry of a list box.
    void selectionChanged(int id);
    // The user chose an entry of a combo box, the one it showed included.
    void entryChosen(int id);
    // A notifying static text was double clicked.
    void controlDoubleClicked(int id);

protected:
    // For a dialog that edits values: `okId` accepts, `cancelId` rejects, and
    // every other click and every entry the user chooses in a combo box (the
    // shown one again included) is a change, handed to OnControlChange.
    void dispatchEdits(int okId, int cancelId);
    virtual void OnControlChange(int id);

    void setMenuBar(QMenuBar* menuBar);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createControl(const ControlRow& row);

    QWidget* m_client;
    QVBoxLayout* m_layout;
    DialogBaseUnits m_units;
    QButtonGroup* m_currentRadioGroup = nullptr;
    QHash<int, QWidget*> m_controls;
};

}  // namespace platform
