/*
 * Shows the program version and the firmware version of the current mouse in two white 12-pixel
 * labels over the background, with an OK button that accepts. The firmware version is read from
 * the device on each showing. With no device path, or when the read fails, the fixed
 * unknown-version text is shown instead. Both texts are repeated in the window title.
 */
#include "dialogs/FORM_Version.h"

#include <QPushButton>

#include "app/App.h"
#include "app/ProductInfo.h"
#include "device/FirmwareVersion.h"
#include "device/Io_tarvox.h"
#include "settings/Stringprocessunit.h"
#include "skin/Placecontrol.h"
#include "skin/Windowdrag.h"

TVersionForm* VersionForm = nullptr;

TVersionForm::TVersionForm()
    : TNoticeDialog(QStringLiteral("VersionForm"), QStringLiteral("Korvo Software - Version"),
                    QStringLiteral("VersionBackground"), Placement::OverMainWindow)
{
}

void TVersionForm::FormCreate()
{
    const unsigned white = ParseColor(QStringLiteral("RGB,255,255,255,白色"));
    // ParseColor packs red in the low byte, then green, then blue, which this line unpacks into
    // the QColor used for both labels.
    const QColor colour(white & 0xFF, (white >> 8) & 0xFF, (white >> 16) & 0xFF);
    const auto makeLabel = [&](const QString& name, const QString& place) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        PlaceControl(label, place);
        // The labels lie over the background: it still drags the dialog.
        InstallBackgroundDrag(label);
        return label;
    };
    lb_SoftWare = makeLabel(QStringLiteral("lb_SoftWare"), QStringLiteral("rectWH,248,86,460,149"));
    lb_FireWare = makeLabel(QStringLiteral("lb_FireWare"), QStringLiteral("rectWH,248,104,460,149"));
    bt_OK = AddSkinnedButton(QStringLiteral("bt_OK"), QStringLiteral("OK"), QStringLiteral("rectWH,168,165,23,23"));
    connect(bt_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TVersionForm::FormShow()
{
    const QString& device = App().devicePath;
    uint16_t version = 0;
    // An empty device path skips the read. The version is used only when the read reports success;
    // otherwise it stays 0 and is not shown.
    const bool answered = !device.isEmpty() && ReadFirmwareVersion(device, version);
    lb_FireWare->setText(answered ? FirmwareVersionText(version) : QLatin1String(kUnknownFirmwareVersion));
    // This is set before the title is built, because the title takes its text from this label.
    lb_SoftWare->setText(ProgramVersion());
    // The title says it too: window lists and screen readers show it.
    setWindowTitle(
        QStringLiteral("Korvo Software - Version %1, firmware %2").arg(lb_SoftWare->text(), lb_FireWare->text()));
}
