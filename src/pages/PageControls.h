#pragma once
// The layout tables of the Profiles, Library and Support pages: one row per
// control (its name, kind, picture and layout text), built, placed and
// skinned by one loop.
#include <QList>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QColor;
class QTableWidget;
class QWidget;
class TskinButton;

enum class PageControlKind {
    Picture,  // a label showing its picture, sized to it; drags the window
    Button,   // a push button skinned with its picture, sized to the skin
};

struct PageControlRow {
    const char* name;
    PageControlKind kind;
    const char* picture;
    const char* place;  // "rectWH,x,y,w,h"
    const char* hint = "";
};

// Builds the control of `row` as a child of `form`; a button's skin goes to
// `skins`.
QWidget* BuildPageControl(QWidget* form, const PageControlRow& row, std::vector<std::unique_ptr<TskinButton>>& skins);

// The look every list grid of the pages shares: no headers, lines, frame or
// scroll bars of its own, one selected row at a time, not editable in place.
void SetPlainGridLook(QTableWidget* grid, int rowHeight);

// A one-column list of file or profile names as the pages show them: white
// Arial on black, no lines, headers or scroll bars, whole rows selected in
// `selection`; placed by `place`, `rows` empty rows to start with.
QTableWidget* BuildNameGrid(QWidget* form, const QString& place, int columnWidth, int rows, const QColor& selection);

// Fills the grid with one row per text (one empty row for none), keeping the
// selected row where it still exists.
void FillNameGrid(QTableWidget* grid, const QStringList& texts);

// Fills the grid with the folder's files of that extension (ListFiles).
void FillFileGrid(QTableWidget* grid, const QString& folder, const QString& extension);

// Selects the first row reading `text`; the selection stays when none does.
void SelectGridRow(QTableWidget* grid, const QString& text);

// The text of the grid's selected row; empty for none.
QString SelectedGridText(const QTableWidget* grid);
