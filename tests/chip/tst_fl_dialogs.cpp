#include <QtTest>
class TestFlDialogs : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestFlDialogs)
#include "tst_fl_dialogs.moc"
