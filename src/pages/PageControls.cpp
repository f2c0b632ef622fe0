/*
 * Turns layout-table rows into placed controls and gives the pages' list grids their common look
 * and contents. BuildPageControl makes either a picture label or a skinned button from one row.
 * BuildNameGrid creates a one-column grid, and FillNameGrid and FillFileGrid refill it while
 * keeping a valid current row. SelectGridRow and SelectedGridText move and read that selection.
 */
#include "pages/PageControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "app/App.h"
#include "pages/PageBase.h"
#include "settings/Fileexecuate.h"
#include "skin/Placecontrol.h"
#include "skin/Skin_button.h"
#include "skin/Windowdrag.h"

QWidget* BuildPageControl(QWidget* form, const PageControlRow& row, std::vector<std::unique_ptr<TskinButton>>& skins)
{
    const QString place = QLatin1String(row.place);
    // Any kind other than Picture becomes a button.
    if (row.kind == PageControlKind::Picture) {
        auto* picture = new QLabel(form);
        picture->setPixmap(SharedPicture(QLatin1String(row.picture)));
        PlaceControl(picture, place);
        // The label is resized to its pixmap after placing, so the picture's own size replaces the
        // width and height of the row's layout text.
        picture->adjustSize();
        InstallBackgroundDrag(picture);
        return picture;
    }
    auto* button = new QPushButton(form);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // The hint is read as UTF-8, while name, picture and place are read as Latin-1.
    button->setToolTip(QString::fromUtf8(row.hint));
    PlaceControl(button, place);
    // The skin is kept alive by the caller's vector, one entry per button, while the button itself
    // has `form` as its Qt parent.
    auto skin = std::make_unique<TskinButton>(button);
    skin->SetSkin(QLatin1String(row.picture), App().language);
    skins.push_back(std::move(skin));
    return button;
}

namespace {

constexpr int kGridRowHeight = 22;

}  // namespace

void SetPlainGridLook(QTableWidget* grid, int rowHeight)
{
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The vertical header is hidden, but its default section size still sets every row's height.
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
}

QTableWidget* BuildNameGrid(QWidget* form, const QString& place, int columnWidth, int rows, const QColor& selection)
{
    auto* grid = new QTableWidget(rows, 1, form);
    SetPlainGridLook(grid, kGridRowHeight);
    grid->setColumnWidth(0, columnWidth);
    // %1 becomes the selection colour's "#rrggbb" name.
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: black; color: white; border: none;"
                                       " font-family: Arial, 'Liberation Sans'; font-size: 15px; }"
                                       " QTableWidget::item:selected { background: %1; color: white; }")
                            .arg(selection.name()));
    PlaceControl(grid, place);
    // Each row gets an item from the start, so the current cell set below has one to highlight and
    // read.
    for (int r = 0; r < rows; ++r)
        grid->setItem(r, 0, new QTableWidgetItem);
    grid->setCurrentCell(0, 0);
    return grid;
}

void FillNameGrid(QTableWidget* grid, const QStringList& texts)
{
    // The current row is remembered before setRowCount, which can remove it.
    const int selected = grid->currentRow();
    // At least one row, so an empty list shows one empty row and the clamp below always has a
    // valid range.
    const int rows = std::max<int>(1, int(texts.size()));
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        grid->setItem(r, 0, new QTableWidgetItem(r < texts.size() ? texts[r] : QString()));
    // For example, row 5 was selected and three texts arrive: rows is 3 and the clamp selects row
    // 2. A current row of -1 becomes row 0.
    grid->setCurrentCell(std::clamp(selected, 0, rows - 1), 0);
}

QString SelectedGridText(const QTableWidget* grid)
{
    const QTableWidgetItem* item = grid->currentItem();
    return item ? item->text() : QString();
}

void FillFileGrid(QTableWidget* grid, const QString& folder, const QString& extension)
{
    QStringList files;
    ListFiles(folder, extension, files);
    // The grid shows the files in the order ListFiles gives them.
    FillNameGrid(grid, files);
}

void SelectGridRow(QTableWidget* grid, const QString& text)
{
    // The search covers every cell, which with one column means each row's text; an empty text
    // finds the first empty row, such as the placeholder row of an empty list.
    const auto found = grid->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        grid->setCurrentItem(found.first());
}
