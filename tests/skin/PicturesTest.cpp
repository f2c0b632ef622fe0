// The shipped picture set: every name in every language at the size the
// pages are laid out for, English fallback for the English-only names,
// case-insensitive names, the animated picture, and sprites whose outline
// the shape algorithm can cut.
#include <QFileInfo>
#include <QLabel>
#include <QMovie>

#include <gtest/gtest.h>

#include "settings/Languagemanagement.h"
#include "skin/Skin_graphiceengine.h"
#include "skin/Skin_windowshape.h"

namespace {

// One row of the picture table: the English size, whether each language has its own file, the
// frame count, and per-language width exceptions. The height never varies by language.
struct Expected {
    QString name;
    int width;
    int height;
    bool localized;
    int frames;  // 4: skin sprite (outline cut from frame 0); 0 otherwise
    QHash<QString, int> widths = {};  // languages whose picture is wider or narrower
};

// Sizes of the English pictures; tab widths follow the per-language tab
// places, list widths the per-language frame sizes less the 6-pixel border.
const QList<Expected>& pictureTable()
{
    // Built once, on the first call, by a static lambda. Callers hold a reference into it.
    static const QList<Expected> table = [] {
        QList<Expected> t = {
            {"MainFormBackground", 792, 622, true, 0},
            {"MainBackground", 779, 376, true, 0},
            {"AdvancedBackground", 779, 376, true, 0},
            {"MacroBackground", 779, 376, true, 0},
            {"ProfilesBackground", 779, 376, false, 0},
            {"LibraryBackground", 779, 376, true, 0},
            {"SupportBackground", 779, 376, true, 0},
            {"LoadingBackground", 422, 303, true, 0},
            {"NoMosueBackground", 422, 303, true, 0},
            {"ProgrammingBackground", 422, 163, true, 0},
            {"MessageConfirmBackground", 471, 232, false, 0},
            {"DefaultSettingsBackground", 472, 234, true, 0},
            {"VersionBackground", 409, 207, true, 0},
            {"KeyboardInputBackground", 307, 100, true, 0},
            {"KeyStrokeBackground", 259, 100, true, 0},
            {"DelayBackground", 259, 100, true, 0},
            {"RepidKeyboardBackground", 259, 100, true, 0},
            {"RepidMouseBackground", 259, 100, true, 0},
            {"NoLeftKey", 459, 148, true, 0},
            {"Loading_EmptyBar", 402, 10, false, 0},
            {"Loading_FullBar", 402, 10, false, 0},
            {"NoPictureEnable", 161, 83, true, 0},
            {"NoPictureDisable", 161, 83, true, 0},
            {"Main", 82, 108, true, 4,
             {{"French", 117}, {"German", 117}, {"Italian", 130}, {"Portuguese", 130}, {"Spanish", 130},
              {"Swedish", 130}, {"Russian", 170}}},
            {"Advanced", 117, 108, true, 4},
            {"Macro", 106, 108, true, 4},
            {"Profiles", 107, 108, true, 4, {{"Portuguese", 120}, {"Russian", 134}, {"Spanish", 134}, {"Swedish", 134}}},
            {"Library", 97, 108, true, 4},
            {"Support", 101, 108, true, 4},
            {"Default", 79, 112, false, 4},
            {"Clear", 65, 76, true, 4},
            {"Enter", 65, 76, true, 4},
            {"OnlineSupport", 150, 112, true, 4},
            {"VersionInfo", 150, 112, true, 4},
            {"WindowMinimize", 28, 88, false, 4},
            {"WindowClose", 28, 88, false, 4},
            {"RadioButton", 20, 76, false, 4},
            {"LockXY", 18, 48, false, 4},
            {"MouseButton", 214, 40, false, 0},
            {"LibraryCombox", 214, 40, false, 0},
            {"MacroCombox", 126, 40, false, 0},
            {"ExecutionCombox", 168, 40, false, 0},
            {"OrderCombox", 69, 40, false, 0},
            {"MenuNormal", 169, 20, false, 0},
            {"MenuSelect", 169, 20, false, 0},
            {"Box", 35, 18, false, 0},
            {"DPIX", 17, 10, false, 0},
            {"DPIY", 17, 10, false, 0},
            {"OtherSet", 13, 16, false, 0},
            {"ScrollBarBG", 15, 187, false, 0},
            {"ScrollBar", 11, 184, false, 0},
            {"ProfileBox", 281, 271, true, 0},
            {"ProfileNameBox", 409, 271, true, 0},
            {"LibraryMacroBox", 351, 284, true, 0},
        };
        // Ten dialog buttons share one 79 by 112 sprite size, four frames of 28.
        for (const char* name : {"Apply", "New", "Load", "Delete", "Save", "Import", "Export", "Yes", "No", "OK"})
            t.append({name, 79, 112, true, 4});
        for (const char* name : {"MacroRecord", "MacroStop", "MacroDelete", "MacroUp", "MacroDown"})
            t.append({name, 56, 112, false, 4});
        // The colour buttons are 21 by 84, four frames of 21.
        for (const char* name : {"RedColor", "WhiteColor", "YellowColor", "GreenColor", "BlueColor", "AquaColor", "FuchsiaColor"})
            t.append({name, 21, 84, false, 4});
        for (const char* name : {"LibraryArrowImport", "LibraryArrowExport", "ProfileArrowImport", "ProfileArrowExport"})
            t.append({name, 34, 116, false, 4});
        // Seven mouse icons in a plain and an _1 form, plus three up and three down arrows, make
        // 20 icons. None is localized. Mouse icons are 32 by 32 and arrows 15 by 13.
        const QStringList icons = [] {
            QStringList names;
            for (int n = 1; n <= 7; ++n)
                names << QStringLiteral("MouseIcon%1").arg(n) << QStringLiteral("MouseIcon%1_1").arg(n);
            for (int n = 1; n <= 3; ++n)
                names << QStringLiteral("ArrowUp%1").arg(n) << QStringLiteral("ArrowDown%1").arg(n);
            return names;
        }();
        for (const QString& name : icons)
            t.append({name, name.startsWith(QLatin1String("Arrow")) ? 15 : 32,
                      name.startsWith(QLatin1String("Arrow")) ? 13 : 32, false, 0});
        // Each list comes as a _Normal and a _Select picture of the same size, so these 14 lists
        // add 28 rows.
        const QList<Expected> lists = {
            {"Button", 132, 260, true, 0,
             {{"French", 174}, {"Italian", 149}, {"Japanese", 176}, {"Portuguese", 197}, {"Russian", 184}, {"Spanish", 184}}},
            {"Multimedia", 178, 240, true, 0,
             {{"French", 141}, {"Italian", 147}, {"Japanese", 141}, {"Korean", 122}, {"Portuguese", 141},
              {"ChineseS", 96}, {"Spanish", 158}, {"Swedish", 122}}},
            {"Rapid_Fire", 109, 40, true, 0,
             {{"French", 110}, {"German", 110}, {"Italian", 110}, {"Japanese", 110}, {"Korean", 110}, {"Portuguese", 110},
              {"Russian", 110}, {"ChineseS", 110}, {"ChineseT", 129}, {"Spanish", 110}, {"Swedish", 110}}},
            {"Rapid_Fire_Mouse", 196, 100, true, 0},
            {"Profile", 172, 160, true, 0,
             {{"French", 122}, {"German", 120}, {"Italian", 125}, {"Korean", 125}, {"Portuguese", 123}, {"Russian", 159},
              {"ChineseS", 125}, {"Spanish", 120}, {"Swedish", 125}}},
            {"DPI", 117, 160, true, 0},
            {"Select_Profile", 107, 80, true, 0},
            {"Select_button", 107, 140, true, 0, {{"ChineseT", 77}}},
            {"Execution", 290, 100, true, 0},
            {"Cycle", 58, 240, true, 0},
            {"Insert", 197, 100, true, 0},
            {"Mouse", 196, 100, true, 0},
            {"Basic", 108, 180, true, 0},
            {"Additional_Commands", 207, 160, true, 0},
        };
        for (const Expected& list : lists)
            for (const char* variant : {"_Normal", "_Select"}) {
                // The whole row is copied, width exceptions included, and only the name is
                // changed.
                t.append(list);
                t.last().name = list.name + QLatin1String(variant);
            }
        return t;
    }();
    return table;
}

TEST(Pictures, EveryNameHasTheTableSizeInEveryLanguage)
{
    const QList<Expected>& table = pictureTable();
    // The 128 table rows are 54 listed one by one, 10 dialog buttons, 5 macro buttons, 7 colours,
    // 4 arrows, 20 icons and 28 list variants.
    ASSERT_EQ(table.size() + 1, 129);  // and the animated double-click area
    int localized = 0;
    for (const Expected& entry : table) {
        localized += entry.localized ? 1 : 0;
        for (const QString& language : LanguageNames()) {
            const QString path = LocalizedPictureResource(entry.name, language);
            ASSERT_FALSE(path.isEmpty()) << qPrintable(entry.name) << " " << qPrintable(language);
            // A localized name must resolve to its own language's file. Any other name must
            // resolve to the English file in every language.
            const QString own = entry.name + QLatin1Char('_') +
                                (entry.localized ? language : QStringLiteral("English")) + QStringLiteral(".png");
            EXPECT_EQ(QFileInfo(path).fileName(), own) << "picture of its own language";
            QImage picture;
            ASSERT_TRUE(LoadLocalizedPng(picture, entry.name, language));
            // The width is the language's exception if it has one, otherwise the English width.
            // The height always comes from the row.
            const QSize expected(entry.widths.value(language, entry.width), entry.height);
            EXPECT_EQ(picture.size(), expected) << qPrintable(entry.name) << " " << qPrintable(language);
        }
    }
    // 70 localized rows: 32 from the first list, the 10 dialog buttons and all 28 list variants.
    EXPECT_EQ(localized, 70);
}

// Every picture has its high-density twin at exactly twice its size, which
// Qt loads with a device pixel ratio of 2 (so the same logical size), and
// whose outline in logical pixels is the picture's own.
TEST(Pictures, EveryPictureHasATwinOfTwiceItsSizeWithTheSameOutline)
{
    int twins = 0;
    for (const Expected& entry : pictureTable()) {
        // An English-only name has a single twin, since every language resolves to that English
        // file.
        const QStringList languages = entry.localized ? LanguageNames() : QStringList{QStringLiteral("English")};
        for (const QString& language : languages) {
            const QString path = LocalizedPictureResource(entry.name, language);
            const QString larger = PictureResourceForScale(entry.name, language, 2);
            ASSERT_NE(larger, path) << qPrintable(entry.name) << " " << qPrintable(language);
            // The twin sits under the name, a language suffix and '@2x.png'.
            EXPECT_TRUE(larger.endsWith(entry.name + QLatin1Char('_') + language + QStringLiteral("@2x.png")));
            QImage normal(path);
            QImage twin(larger);
            ASSERT_FALSE(twin.isNull());
            EXPECT_EQ(twin.width(), 2 * normal.width()) << qPrintable(larger);
            EXPECT_EQ(twin.height(), 2 * normal.height()) << qPrintable(larger);
            EXPECT_EQ(twin.devicePixelRatio(), 2.0);
            EXPECT_EQ(twin.deviceIndependentSize(), QSizeF(normal.size()));
            // Pictures that windows and controls take their outline from are
            // opaque, keyed by colour; the others are not cut.
            if (!normal.hasAlphaChannel()) {
                EXPECT_EQ(ShapeRegionFromImage(twin), ShapeRegionFromImage(normal)) << qPrintable(larger);
            }
            ++twins;
        }
    }
    // 70 localized names in each of the 12 languages give 840 twins, and 58 English-only names
    // bring the total to 898.
    EXPECT_EQ(twins + 1, 899);  // and the animation's
    const QString animation = PictureResourceForScale(QStringLiteral("Double_Click_Text_Area"), QStringLiteral("German"), 2,
                                                      QStringLiteral("gif"));
    // The animation exists only in English, so German resolves to that file too. Its twin is 402
    // by 208, twice the 201 by 104 animation.
    EXPECT_TRUE(animation.endsWith(QLatin1String("Double_Click_Text_Area_English@2x.gif")));
    EXPECT_EQ(QImage(animation).size(), QSize(402, 208));
    // At the normal scale the normal picture is chosen.
    EXPECT_EQ(PictureResourceForScale(QStringLiteral("Apply"), QStringLiteral("German"), 1),
              LocalizedPictureResource(QStringLiteral("Apply"), QStringLiteral("German")));
}

TEST(Pictures, EnglishOnlyNamesFallBackAndNamesIgnoreCase)
{
    // Loading_EmptyBar is not localized, so every language gets the English file.
    for (const QString& language : LanguageNames())
        EXPECT_TRUE(LocalizedPictureResource(QStringLiteral("Loading_EmptyBar"), language).endsWith(QLatin1String("_English.png")));
    // Name and language are matched regardless of case, and the file name comes back in its stored
    // spelling.
    EXPECT_FALSE(LocalizedPictureResource(QStringLiteral("MAIN"), QStringLiteral("english")).isEmpty());
    EXPECT_TRUE(LocalizedPictureResource(QStringLiteral("apply"), QStringLiteral("JAPANESE")).endsWith(QLatin1String("Apply_Japanese.png")));
    // A language the program does not know falls back to English as well.
    EXPECT_TRUE(LocalizedPictureResource(QStringLiteral("Apply"), QStringLiteral("Klingon")).endsWith(QLatin1String("Apply_English.png")));
}

TEST(Pictures, MissingPictureLeavesTheTargetUnchanged)
{
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A failed load reports false or nullptr and leaves its target as it was. The red 3 by 3 image
    // keeps its size, and the label stays without a pixmap.
    EXPECT_FALSE(LoadLocalizedPng(picture, QStringLiteral("NoSuchPicture"), QStringLiteral("German")));
    EXPECT_EQ(picture.size(), QSize(3, 3));
    QLabel label;
    EXPECT_FALSE(LoadLocalizedPicture(&label, QStringLiteral("NoSuchPicture"), QStringLiteral("German")));
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(LoadLocalizedGif(&label, QStringLiteral("NoSuchPicture"), QStringLiteral("German")), nullptr);
}

TEST(Pictures, TranslatedPicturesDifferFromEnglish)
{
    // These are all localized names, so each Japanese file must differ from the English one in
    // pixels, not just in file name.
    for (const char* name : {"Apply", "Main", "Button_Normal", "NoLeftKey", "AdvancedBackground"}) {
        QImage english;
        QImage japanese;
        ASSERT_TRUE(LoadLocalizedPng(english, QLatin1String(name), QStringLiteral("English")));
        ASSERT_TRUE(LoadLocalizedPng(japanese, QLatin1String(name), QStringLiteral("Japanese")));
        EXPECT_NE(english, japanese) << name;
    }
}

TEST(Pictures, DoubleClickAreaIsAnAnimationPlayedOnce)
{
    QLabel label;
    QMovie* movie = LoadLocalizedGif(&label, QStringLiteral("Double_Click_Text_Area"), QStringLiteral("Korean"));
    ASSERT_NE(movie, nullptr);
    // The movie is set on the label and parented to it, so the label owns it.
    EXPECT_EQ(label.movie(), movie);
    EXPECT_EQ(movie->parent(), &label);
    EXPECT_GT(movie->frameCount(), 1);
    // QMovie reports a loop count of 0 for a GIF that plays once.
    EXPECT_EQ(movie->loopCount(), 0);
    EXPECT_EQ(movie->currentImage().size(), QSize(201, 104));
    // Loading again replaces the movie rather than piling them up.
    QMovie* again = LoadLocalizedGif(&label, QStringLiteral("double_click_text_area"), QStringLiteral("English"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(label.movie(), again);
}

// Skin sprites and window backgrounds must leave their corners out of the
// shape cut from the key colour and keep their middle in it.
TEST(Pictures, OutlinesCutFromTheKeyColourKeepTheMiddle)
{
    TskinGraphiceEngine engine;
    // Window backgrounds are named here. Sprite names are added from the table by their frame
    // count of 4.
    QStringList shaped = {"MainFormBackground", "LoadingBackground", "NoMosueBackground", "ProgrammingBackground",
                          "MessageConfirmBackground", "DefaultSettingsBackground", "VersionBackground",
                          "KeyboardInputBackground", "KeyStrokeBackground", "DelayBackground",
                          "RepidKeyboardBackground", "RepidMouseBackground"};
    for (const Expected& entry : pictureTable())
        if (entry.frames == 4)
            shaped << entry.name;
    for (const QString& name : shaped)
        for (const QString& language : {QStringLiteral("English"), QStringLiteral("Russian"), QStringLiteral("Japanese")}) {
            QImage picture;
            ASSERT_TRUE(LoadLocalizedPng(picture, name, language));
            // A picture is cut as a four-frame sprite when its height is a multiple of 4, is not
            // 100, and its name does not end in Background. Apply, at 112 high, gives a 79 by 28
            // frame, while LoadingBackground is cut whole at 303 high.
            const bool sprite = picture.height() != 100 && picture.height() % 4 == 0 && !name.endsWith(QLatin1String("Background"));
            QImage frame = picture;
            if (sprite)
                engine.CopyFrame(frame, picture, 0, 4);
            const QRegion shape = ShapeRegionFromImage(frame);
            // The corner must be outside and the centre inside. A point two rows below the top
            // middle must also be inside, so the cut removes the key-coloured corner without
            // eating into the top edge.
            EXPECT_FALSE(shape.contains(QPoint(0, 0))) << qPrintable(name);
            EXPECT_TRUE(shape.contains(QPoint(frame.width() / 2, frame.height() / 2))) << qPrintable(name);
            EXPECT_TRUE(shape.contains(QPoint(frame.width() / 2, 2))) << qPrintable(name) << " top edge";
        }
}

}  // namespace
