// TAboutBox: layout, the version line, the mail link and closing.
#include "about/aboutbox.h"

#include "resources/orvanta_resources.h"
#include "settings/texttargets.h"
#include "ui/captionlabel.h"
#include "ui/designedpalette.h"
#include "ui/fonts.h"
#include "ui/placement.h"
#include "ui/dialogs.h"
#include "ui/textbinding.h"
#include "ui/windowsettings.h"
#include "version.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The frame of the picture and the labels: a lowered outer and a raised inner bevel.
// It takes the clicks on it, so that only the free strip below it closes the box.
class BevelPanel : public QWidget
{
public:
    explicit BevelPanel(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("Panel1")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        qDrawShadeRect(&painter, rect(), palette(), true, 1);
        qDrawShadeRect(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

CaptionLabel *label(const QString &name, QWidget *parent, int left, int top, int width = -1, int height = -1)
{
    auto *l = new CaptionLabel(name, parent);
    l->move(left, top);
    if (width < 0) {
        // Sizes itself to its text, its top-left corner fixed.
        QObject::connect(l, &CaptionLabel::captionChanged, l, [l] { l->adjustSize(); });
    } else {
        l->resize(width, height);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return l;
}

void openWithDesktop(const QUrl &url)
{
    // Nothing to report when no mail program is registered.
    QDesktopServices::openUrl(url);
}

} // namespace

TAboutBox::TAboutBox(std::function<QString()> versionText, QWidget *parent)
    : QDialog(parent), m_versionText(std::move(versionText)), m_openMail(&openWithDesktop)
{
    setObjectName(QStringLiteral("AboutBox"));
    useDesignedPalette(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(347, 233);
    setFont(tahomaFont(11));
    setModal(true);

    Panel1 = new BevelPanel(this);
    Panel1->setGeometry(0, 0, 347, 193);
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setTextFormat(Qt::PlainText); // a picture only, and no label of the box reads markup
    ProgramIcon->setGeometry(8, 8, 75, 67);
    ProgramIcon->setScaledContents(true);
    ProductName = label(QStringLiteral("ProductName"), Panel1, 156, 16);
    QFont bold = msSansSerifFont(13);
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = label(QStringLiteral("Version"), Panel1, 156, 38);
    Copyright = label(QStringLiteral("Copyright"), Panel1, 8, 85);
    lblMail = label(QStringLiteral("lblMail"), Panel1, 8, 104);
    lblEMail = label(QStringLiteral("lblEMail"), Panel1, 43, 103);
    QFont link = msSansSerifFont(11);
    link.setUnderline(true);
    lblEMail->setFont(link);
    lblEMail->setFontColor(Qt::blue);
    lblEMail->setCursor(Qt::PointingHandCursor);
    lblEMail->installEventFilter(this);
    // The address keeps a blank's width after its label: the designed place fits Tahoma's
    // "E-mail:", but the fonts that stand in for it, or a language, make the label longer.
    const auto placeAddress = [this] {
        const int labelEnd = lblMail->x() + lblMail->width() + lblMail->fontMetrics().horizontalAdvance(u' ');
        lblEMail->move(std::max(43, labelEnd), lblEMail->y());
    };
    connect(lblMail, &CaptionLabel::captionChanged, lblEMail, placeAddress);
    Comments1 = label(QStringLiteral("Comments1"), Panel1, 8, 123, 322, 13);
    Comments2 = label(QStringLiteral("Comments2"), Panel1, 8, 137, 322, 13);
    Comments3 = label(QStringLiteral("Comments3"), Panel1, 8, 151, 322, 26);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(262, 203, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    for (const TextTarget &target : aboutBoxTextTargets())
        if (QObject *object = findTextTarget(this, target.component))
            setTargetText(object, target.property, target.designText());

    // A settings file that cannot be written is reported; the box is created all the same.
    runHandler([this] { FormCreate(); });
}

TAboutBox::~TAboutBox()
{
    runHandler([this] { FormDestroy(); });
}

void TAboutBox::FormCreate()
{
    WindowSettings settings(this, aboutBoxTextTargets());
    LoadAboutSettings(settings, m_versionText ? m_versionText() : QString());
}

void TAboutBox::FormDestroy()
{
    const WindowSettings settings(this, aboutBoxTextTargets());
    SaveAboutSettings(settings);
}

void TAboutBox::FormShow()
{
    // The prefix is fixed: whatever a language put before the version gives way to it.
    Version->setCaption(QStringLiteral("Version ") + (m_versionText ? m_versionText() : QString()));
    ProgramIcon->setPixmap(orvanta::resources::picture(QStringLiteral("numbers"), ProgramIcon->devicePixelRatio()));
}

void TAboutBox::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // Centred on its monitor the first time; later showings keep where it was last closed.
    centreOnItsScreen(this);
}

void TAboutBox::FormClick()
{
    reject();
}

void TAboutBox::reject()
{
    done(kCancelResult);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the free strip below the panel reaches the box itself.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblEMail && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblEMailClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::lblEMailClick()
{
    // The build's address, whatever the label shows in the current language.
    if (m_openMail)
        m_openMail(QUrl(QStringLiteral("mailto:") + QString::fromUtf16(orvanta::build::kContactEmail)));
}
