#pragma once
// The layout tables of the Profiles, Library and Support pages: one row per
// control (its name, kind, picture and layout text), built, placed and
// skinned by one loop.
#include <QList>
#include <QString>

#include <memory>
#include <span>
#include <vector>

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
