#pragma once
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "forms/typedboxes.h"
#include "forms/childforms.h"

class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;

namespace olvex {

class Dataset;
class TdmfKIntencji;

// "04.06.2026, czwartek – Boże Ciało": a day of the pro-populo check.
QString ProPopuloText(const QDate& day);

// "Msze za parafian": the Sundays and holy days of a period (initially this year) on which
// no Mass is marked for the people.
class TSprawdzProPopulo : public QDialog {
    Q_OBJECT
public:
    explicit TSprawdzProPopulo(QWidget* parent = nullptr);
    void Check();
    DateBox* dtpOd;
    DateBox* dtpDo;
    QLabel* lblWynik;
    QListWidget* lstDni;
};

// One line of a day in the Mass calendar: a free Mass hour, an intention booked at one, the
// heading of a collective Mass (its intentions follow as members).
struct TCalendarLine {
    enum class Kind { Free, Booked, Collective, Member };
    Kind kind = Kind::Free;
    QTime hour;
    QVariant church;
    int intention = 0;  // Booked, Member
    QString text;
    bool proPopulo = false;
};

// A day of the calendar, painted as its heading (the day, its feast) and its lines; a click
// on a line is passed on. Painted, not built of widgets: a month of a large parish is a
// thousand lines.
class TMassDayCell : public QFrame {
    Q_OBJECT
public:
    explicit TMassDayCell(QWidget* parent = nullptr);
    void SetDay(const QDate& day, bool inPeriod, const std::vector<TCalendarLine>& lines, bool missingProPopulo);
    QDate Day() const { return m_day; }
    const std::vector<TCalendarLine>& Lines() const { return m_lines; }
    bool MissingProPopulo() const { return m_missingProPopulo; }
    // The heading as shown ("4 czwartek  Boże Ciało").
    QString Heading() const;
    // Where line i is painted, for a click.
    QRect LineRect(int line) const;
    // Week view: each line wrapped to the width; month view: one text line each, elided.
    void SetWrap(bool wrap);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    void lineClicked(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineHeight() const;
    QFont lineFont(const TCalendarLine& line) const;
    const std::vector<int>& tops(int width) const;
    int firstLineTop() const;
    int lineAt(const QPoint& point) const;

    QDate m_day;
    bool m_inPeriod = true;
    bool m_missingProPopulo = false;
    bool m_wrap = false;
    std::vector<TCalendarLine> m_lines;
    mutable std::vector<int> m_tops;  // line tops at m_laidOutWidth, and the bottom
    mutable int m_laidOutWidth = -1;
};

// "Kalendarz Mszy": the parish's Masses as a week or a month, each day with its fixed hours
// (the Sunday hours on Sundays and holy days of obligation, computed) and the intentions
// booked at them; a free hour clicked starts a new intention there in the register's entry
// window, a booked one opens it, a collective Mass takes another collective intention. The
// Sundays and holy days of the period where no Mass is said for the people are listed.
class TKalendarzMszy : public QWidget, public TChildMenuOwner {
    Q_OBJECT
public:
    explicit TKalendarzMszy(QWidget* parent = nullptr);
    QMenu* ChildMenu() const override { return mnuKalendarz; }

    enum class TView { Week, Month };
    void ShowPeriod(TView view, const QDate& day);
    void Reload();
    TView View() const { return m_view; }
    QDate First() const { return m_first; }
    QDate Last() const { return m_last; }
    TMassDayCell* Cell(const QDate& day) const;
    // What a click on a line of a day does: a new intention at a free hour or joining a
    // collective Mass, the intention itself otherwise.
    void LineClicked(const QDate& day, int line);
    // The days of obligation of the period without a Mass for the people.
    QStringList MissingProPopulo() const;

    QMenu* mnuKalendarz;
    QAction* actTydzien;
    QAction* actMiesiac;
    QAction* actPoprzedni;
    QAction* actNastepny;
    QAction* actDzis;
    QAction* actOdswiez;
    QAction* actProPopulo;
    QComboBox* cbxKosciol;
    QLabel* lblOkres;
    QListWidget* lstProPopulo;

private:
    void NewIntention(const QDate& day, const QTime& hour, const QVariant& church, bool collective);
    void OpenIntention(int id);
    // Binds the register's entry window to the one-intention query, lets start() begin the
    // row (false: nothing to show), runs the window and shows the calendar anew.
    void RunEntry(TdmfKIntencji& module, const std::function<bool(Dataset&)>& start);
    void Step(int direction);
    void FillChurches();

    TView m_view = TView::Week;
    QDate m_anchor, m_first, m_last;
    QScrollArea* m_scroll;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    std::vector<TMassDayCell*> m_cells;
    QHash<int, QString> m_churchNames;
};

}  // namespace olvex
