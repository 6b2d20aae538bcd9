#pragma once
// What every search dialog has in common: the toolbar with "&OK", "&Cancela" and the search
// button, the query of the list on "Data_Base", the window's context menu and its keys. Enter
// confirms the current row, Esc cancels and F3 searches (while the search entry is enabled);
// Enter in the search edit searches and then moves to the grid. Every close but OK gives Null.

#include "lookup/SearchCondition.h"
#include "lookup/SearchStyle.h"

#include "db/query.h"

#include <QDialog>

#include <functional>
#include <string_view>

class QAction;
class QLineEdit;
namespace forms {
class TDataGrid;
}
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

class TSearchShell : public QDialog {
    Q_OBJECT
public:
    explicit TSearchShell(QWidget* parent = nullptr);
    ~TSearchShell() override;

    // The list's statement.
    db::TQuery Query;

    QPushButton* B_OK = nullptr;
    QPushButton* B_Cancela = nullptr;
    QPushButton* B_Localiza = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr; // "&Localizar" (F3)
    QAction* OK1 = nullptr;        // "OK" (Enter)
    QAction* Cancela1 = nullptr;   // "Cancela" (Esc)

    lookup::TPredicado Predicado(std::string_view operador, std::string_view valor) const {
        return lookup::Predicado(operador, valor);
    }

    void B_OKClick();
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;
    void OK1Click();
    void Cancela1Click();
    // Runs the search even while the button is disabled (an empty text searches too).
    void Pesquisar1Click();
    // Searches, then moves to the grid; a search stopped by the silent abort keeps the focus.
    void Localizar1Click();

protected:
    // Where subclasses put their search panel and grid, under the toolbar.
    QVBoxLayout* Body() const { return body_; }
    virtual QWidget* GridWidget() const = 0;

    // The list of Query as a data grid, under `panel` (the search panel): bold titles, the
    // window's context menu, a double click or Enter confirms the row, a title click calls
    // `titleClick` with the column. Enter in `searchEdit` searches (WatchSearchEdit).
    forms::TDataGrid* AddListGrid(QWidget* panel, QLineEdit* searchEdit,
                                  std::function<void(int)> titleClick);
    // Reopens Query; when that fails the grid is emptied before the error goes on, so it never
    // shows rows of a statement that is gone.
    void ReopenList();

    // Closes the list and empties its grid however a modal run ends.
    class ListCloser {
    public:
        explicit ListCloser(TSearchShell& shell) : shell_(shell) {}
        ListCloser(const ListCloser&) = delete;
        ListCloser& operator=(const ListCloser&) = delete;
        ~ListCloser();

    private:
        TSearchShell& shell_;
    };
    // Enter in this edit runs Localizar1Click; its context menu offers "Localizar" (Enter).
    void WatchSearchEdit(QLineEdit* edit);
    void SetSearchEntryEnabled(bool enabled);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshListGrid();

    QVBoxLayout* body_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    forms::TDataGrid* listGrid_ = nullptr;
};
