// The main window's controls in plain Qt Widgets, laid out alike, with no logic: what start-up
// and an idle window cost Qt itself, for startup.sh and idle.sh to set the program against.
// With --tick the clock shows each second and the note changes colour with it, as the program's
// idle window does, and nothing else; with --clock only the clock ticks: the least a window
// with a clock of seconds can do. --socket draws through the X connection's socket, as the
// program does, instead of shared memory.
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Takes the first installed family in order of preference; if none of the three is there, the font
// keeps the application's default family. The font database needs the application object, so call
// this only after QApplication is built.
QFont tahoma(int pixelSize)
{
    QFont font;
    for (const char *family : {"Tahoma", "Liberation Sans", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    // Pixels, not points, so that the text does not grow with the screen's resolution while the
    // controls keep their fixed pixel heights.
    font.setPixelSize(pixelSize);
    return font;
}

// The colour goes in through the palette role a label draws its text with, so no style sheet is
// involved. The height suits one line; a caller with more text has to set its own afterwards, as
// the note does.
QLabel *label(const QString &text, const QColor &color)
{
    auto *l = new QLabel(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setFixedHeight(13);
    return l;
}

// An empty widget rather than layout spacing, so that gaps can stand in one list with the
// controls. It has no parent until a layout takes it in.
QWidget *gap(int height)
{
    auto *w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// A null image leaves the button without an icon.
QPushButton *button(const QString &text, const char *image, bool enabled = true)
{
    auto *b = new QPushButton(text);
    if (image)
        b->setIcon(QIcon(QString::fromLatin1(image)));
    b->setFixedHeight(25);
    b->setEnabled(enabled);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    // The variable has to be set before QApplication is built, because Qt's X11 plugin reads it
    // while starting; later it would change nothing.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--socket") == 0)
            qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication app(argc, argv);
    QMainWindow window;
    // Child widgets inherit this font unless they set their own, as the entry does with 12 pixels.
    window.setFont(tahoma(11));
    window.setWindowIcon(QIcon(QStringLiteral(":/pictures/orvanta32.png")));

    for (const char *title : {"Ficheiro", "Tarefas", "Idioma", "Ajuda"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 4; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i));
    }

    auto *central = new QWidget;
    auto *form = new QVBoxLayout(central);
    // With margins and spacing at zero, the distances come from gap() and the fixed heights alone
    // and not from the desktop style.
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(gap(7));
    QLabel *note = label(QStringLiteral("Nota: quanto maior for o valor escolhido, mais tempo demora a processar os "
                                        "cálculos. Se desejar, o computador pode gerar um número aleatório até 100000000."),
                         QColor(128, 0, 0));
    note->setWordWrap(true);
    // Replaces the 13 pixels set by label(): two lines of 13 for the wrapped text.
    note->setFixedHeight(26);
    form->addWidget(note);
    form->addWidget(gap(4));

    auto *band = new QSplitter(Qt::Vertical);
    auto *middle = new QWidget;
    auto *row = new QHBoxLayout(middle);
    row->setContentsMargins(5, 0, 0, 0);
    auto *group = new QGroupBox;
    group->setFixedWidth(328);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    auto *entry = new QLineEdit;
    entry->setFixedHeight(22);
    entry->setFont(tahoma(12));
    auto *progress = new QProgressBar;
    progress->setFixedHeight(17);
    progress->setTextVisible(false);
    progress->setStyleSheet(QStringLiteral(
        "QProgressBar { background: rgb(0,102,204); border: none; } QProgressBar::chunk { background: rgb(0,128,0); }"));
    // The order here is the order on screen, top to bottom. The entry and the progress bar are
    // made beforehand because they need more settings than the helpers give. The heights add up to
    // 332 pixels, which fits the 396 asked for the upper pane below.
    const QList<QWidget *> controls = {
        label(QStringLiteral("Introduza o valor:"), Qt::blue), gap(5), entry, gap(22),
        button(QStringLiteral("Gerar um número aleatório pelo computador"), ":/images/enabled/07.png"), gap(22),
        button(QStringLiteral("Testar se o valor introduzido é um número Primo"), nullptr, false), gap(22),
        button(QStringLiteral("Mostrar os números Primos até ao valor introduzido"), nullptr, false), gap(22),
        button(QStringLiteral("Factorização do valor introduzido em números Primos"), nullptr, false), gap(22),
        label(QStringLiteral("Barra de Progresso:"), Qt::black), gap(5), progress, gap(22),
        button(QStringLiteral("Parar a execução"), ":/images/enabled/01.png")};
    for (QWidget *w : controls)
        column->addWidget(w);
    // Takes up the spare height, so that the controls stay together at the top when the pane
    // grows.
    column->addStretch(1);
    row->addWidget(group);
    // Extra window width goes between the two columns, whose widths are fixed.
    row->addStretch(1);

    auto *right = new QWidget;
    right->setFixedWidth(283);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->addWidget(label(QStringLiteral("Números primos:"), Qt::blue));
    rightColumn->addWidget(label(QStringLiteral("Total = 0"), Qt::blue));
    rightColumn->addWidget(gap(7));
    // Has no parent yet; the widgets put into it get theirs when addLayout hands this row to the
    // right column.
    auto *listRow = new QHBoxLayout;
    auto *list = new QListWidget;
    list->setFixedWidth(122);
    listRow->addWidget(list);
    auto *pictureColumn = new QVBoxLayout;
    auto *picture = new QLabel;
    picture->setFixedHeight(160);
    // Stretches the picture to the label's size, whatever its own proportions.
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(QStringLiteral(":/pictures/numbers.png")));
    pictureColumn->addWidget(picture);
    pictureColumn->addStretch(1);
    pictureColumn->addWidget(button(QStringLiteral("Calculadora"), ":/images/disabled/02.png", false));
    pictureColumn->addWidget(gap(24));
    pictureColumn->addWidget(button(QStringLiteral("Fechar"), ":/images/enabled/03.png"));
    listRow->addLayout(pictureColumn, 1);
    rightColumn->addLayout(listRow, 1);
    rightColumn->addWidget(gap(49));
    row->addWidget(right);

    auto *bottom = new QWidget;
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    bottomColumn->setSpacing(0);
    bottomColumn->addWidget(label(QStringLiteral("Histórico:"), Qt::black));
    // The single row holds the column titles as ordinary cells, since both headers are hidden.
    auto *table = new QTableWidget(1, 4);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // A hidden header still governs the row height.
    table->verticalHeader()->setDefaultSectionSize(20);
    // Together 620 pixels, one less than the window's opening width.
    const int widths[] = {100, 100, 120, 300};
    const char *titles[] = {"Valor", "Acção", "Tempo (hh:mm:ss.ms)", "Factorização"};
    for (int c = 0; c < 4; ++c) {
        table->setColumnWidth(c, widths[c]);
        // The titles hold accented letters, so they are read as UTF-8; the menu titles are plain
        // ASCII and can go through Latin-1. The table owns the items.
        table->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titles[c])));
    }
    bottomColumn->addWidget(table, 1);
    band->addWidget(middle);
    band->addWidget(bottom);
    // Of the 571 pixels below the menu, 37 go to the note and its gaps and 19 to the status bar,
    // leaving 515 for both panes and the handle. The splitter shares out any difference in
    // proportion to these sizes.
    band->setSizes({396, 115});
    form->addWidget(band, 1);
    window.setCentralWidget(central);

    auto *hint = new QLabel;
    hint->setMaximumWidth(500);
    window.statusBar()->addWidget(hint, 1);
    // Filled in at once, so that the time shows before the first tick and also when no timer runs.
    auto *clock = new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    clock->setFixedWidth(50);
    window.statusBar()->addWidget(clock);
    window.statusBar()->setFixedHeight(19);
    window.statusBar()->setSizeGripEnabled(false);

    // The menu bar's height depends on font and style and is not laid out before the window shows,
    // so its size hint is added to the fixed 571.
    window.resize(621, 571 + window.menuBar()->sizeHint().height());
    // Centred, as the program places its window.
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    // Started only with one of the two options; otherwise it stays idle and causes no wake-ups.
    QTimer second;
    const bool blink = app.arguments().contains(QStringLiteral("--tick"));
    if (blink || app.arguments().contains(QStringLiteral("--clock"))) {
        // The clock label is the context object, so the connection ends with it. The pointers and
        // the flag are captured by value.
        QObject::connect(&second, &QTimer::timeout, clock, [clock, note, blink] {
            clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
            if (!blink)
                return;
            QPalette p = note->palette();
            // The note starts at (128, 0, 0), which is Qt's dark red, so the first tick turns it
            // green and the second red again.
            p.setColor(QPalette::WindowText, p.color(QPalette::WindowText) == Qt::darkRed ? Qt::darkGreen : Qt::darkRed);
            note->setPalette(p);
        });
        second.start(1000);
    }
    return app.exec();
}
