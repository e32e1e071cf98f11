// The visual designer driven as a shop owner uses it: objects added from the
// tool bar, moved and resized with the keys and the mouse, properties typed
// into the panel, undone, saved and read back.
#include "banddesigner.h"
#include "demodata.h"
#include "designcanvas.h"
#include "designdocument.h"
#include "designproperties.h"
#include "dialoganswerer.h"
#include "messageanswerer.h"
#include "reportengine.h"
#include "reportglobals.h"
#include "tanimlirapor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>

using Band::ObjectKind;

// Qt::Key and the modifiers type are registered as meta-types so the data-driven tests can carry
// them in QTest columns.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestBandDesigner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addMoveResizeTypeUndoSaveReload();
    void keysMoveAndResize_data();
    void keysMoveAndResize();
    void mouseDragSnapsToGrid();
    void mouseDragResizes();
    void typedProperty_data();
    void typedProperty();
    void fieldFormatChosenWithKeys();
    void alignToFirstChosen();
    void fieldDroppedOnBand_data();
    void fieldDroppedOnBand();
    void fieldAddedFromToolBar();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void xmlSourceEditedAndApplied();
    void brokenXmlIsRefused();
    void missingFileStartsNewTemplate();
    void otherFormatIsNotOverwrittenUnasked();
    void engineDesignOpensTheDesigner();
    void browserDesignButtonOpensTheDesigner();
    void chosenProperty_data();
    void chosenProperty();
    void previewFollowsTheDesign();
    void pageSetUpTyped_data();
    void pageSetUpTyped();
    void sheetOfLabelsChosenWithKeys();
    void copyPasteAndDuplicate();
    void bandHeightDragged();
    void drawnAtTrueSize_data();
    void drawnAtTrueSize();
    void dragIntoAnotherBand_data();
    void dragIntoAnotherBand();

private:
    // A roll label 40 x 30 mm: one detail band over the label list holding a
    // name text and a barcode.
    static BandTemplate label();
    void open();
    void showPageTab();
    QWidget *toolButton(QAction *action) const;
    QLineEdit *editor(const char *name) const;
    void typeInto(QLineEdit *edit, const QString &text);
    // Dereferences object o of section 0 without a check. The designer must be open and o must be
    // a valid index.
    const Band::Object &obj(int o) const { return *m_designer->document()->object(0, o); }
    QString readFile() const;

    // Each of these is created in init and deleted in cleanup for every test function, so each
    // test starts from the freshly saved label template.
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
    DemoData::Set *m_data = nullptr;
    ReportEngine *m_engine = nullptr;
    // Stays null until open runs; cleanup deletes it only when it is set.
    BandDesigner *m_designer = nullptr;
};

BandTemplate TestBandDesigner::label()
{
    BandTemplate t;
    t.title = QStringLiteral("Raf etiketi");
    t.page.kind = Band::PageKind::RollLabel;
    t.page.paperName.clear();
    t.page.paperMm = QSizeF(40, 30);
    t.page.marginsMm = QMarginsF(0, 0, 0, 0);
    Band::Section detail;
    detail.kind = Band::BandKind::Detail;
    // The fieldDroppedOnBand rows expect this name to be the band's own data set in the field
    // list.
    detail.dataset = QStringLiteral("FR_FU");
    detail.heightMm = 30;
    Band::Object name;
    name.name = QStringLiteral("ad");
    name.rectMm = QRectF(2, 2, 36, 6);
    name.text = QStringLiteral("{{STOK_ADI}}");
    // The price text's 2, 9, 20 x 5 rectangle is the starting point for the key, mouse, copy and
    // alignment tests below.
    Band::Object price;
    price.name = QStringLiteral("fiyat");
    price.rectMm = QRectF(2, 9, 20, 5);
    price.text = QStringLiteral("{{SATIS_FIYAT}}");
    detail.objects << name << price;
    t.sections << detail;
    return t;
}

// Typed values in these tests use a decimal comma, as in 12,5, matching this default locale.
void TestBandDesigner::initTestCase()
{
    DemoData::applyFormats();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TestBandDesigner::init()
{
    m_dir = new QTemporaryDir;
    // Writes the label template as XML to 7.fr3 in a new temporary folder, then binds a fresh data
    // set to a fresh engine and loads the file. A failed write or load stops the test through
    // QVERIFY.
    m_path = m_dir->filePath(QStringLiteral("7.fr3"));
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(label().toXml().toUtf8());
    f.close();
    m_data = new DemoData::Set;
    m_engine = new ReportEngine;
    m_data->bindAll(*m_engine);
    QVERIFY(m_engine->load(m_path));
}

void TestBandDesigner::cleanup()
{
    if (m_designer) {
        m_designer->document()->undoStack()->setClean(); // no question on the way out
        delete m_designer;
        m_designer = nullptr;
    }
    // The designer is deleted first, then the engine it was built on, then the models bound to
    // that engine, and last the folder holding its file.
    delete m_engine;
    delete m_data;
    delete m_dir;
    m_engine = nullptr;
    m_data = nullptr;
    m_dir = nullptr;
}

void TestBandDesigner::open()
{
    // The designer is shown and awaited until active so that synthetic key and mouse events reach
    // it. The canvas then gets focus so arrow keys and shortcuts go to it.
    m_designer = new BandDesigner(m_engine);
    m_designer->show();
    QVERIFY(QTest::qWaitForWindowActive(m_designer));
    m_designer->canvas()->setFocus();
}

void TestBandDesigner::showPageTab()
{
    auto *panels = m_designer->findChild<QTabWidget *>(QStringLiteral("tabPaneller"));
    // A real click on the second tab of the panel tab widget, checked by its index afterwards.
    QTest::mouseClick(panels->tabBar(), Qt::LeftButton, {}, panels->tabBar()->tabRect(1).center());
    QCOMPARE(panels->currentIndex(), 1);
}

QWidget *TestBandDesigner::toolButton(QAction *action) const
{
    auto *bar = m_designer->findChild<QToolBar *>(QStringLiteral("tbTasarim"));
    // Returns the button the design tool bar made for the action, or null when the tool bar is not
    // found.
    return bar ? bar->widgetForAction(action) : nullptr;
}

QLineEdit *TestBandDesigner::editor(const char *name) const
{
    // Property editors are looked up by object name under the properties panel. A wrong name gives
    // null, which typeInto rejects.
    return m_designer->properties()->findChild<QLineEdit *>(QString::fromLatin1(name));
}

void TestBandDesigner::typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit && edit->isVisible());
    // Scrolled into view as a person would, then clicked.
    for (QWidget *w = edit->parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    // The click has to leave focus on the edit; otherwise the keys below would go elsewhere.
    QCOMPARE(QApplication::focusWidget(), edit);
    // Ctrl+A selects the old value so the typed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        // ASCII characters are sent as ordinary key clicks. Others, such as Turkish letters, are
        // sent as text with an unknown key code because they have no Qt::Key of their own.
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Tab moves the focus away to end the edit. The tests read the document only after this point.
    QTest::keyClick(edit, Qt::Key_Tab);
}

QString TestBandDesigner::readFile() const
{
    QFile f(m_path);
    // Returns an empty string when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestBandDesigner::addMoveResizeTypeUndoSaveReload()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    QVERIFY(!m_designer->isModified());

    QWidget *barcodeButton = toolButton(m_designer->paletteAction(ObjectKind::Barcode));
    QVERIFY(barcodeButton);
    QTest::mouseClick(barcodeButton, Qt::LeftButton);
    // The new barcode comes third, after the name and price texts. It is chosen at once and placed
    // at 0, 0 with a size of 40 x 15 mm.
    QCOMPARE(m_designer->document()->section(0)->objects.size(), 3);
    QCOMPARE(canvas->selectedObjects(), QList<int>{2});
    QCOMPARE(obj(2).kind, ObjectKind::Barcode);
    QCOMPARE(obj(2).rectMm, QRectF(0, 0, 40, 15));
    QVERIFY(m_designer->isModified());
    QVERIFY(m_designer->windowTitle().endsWith('*'));

    // Three Rights and two Downs move it to 3, 2 on the 1 mm grid, and five Shift+Lefts narrow it
    // from 40 to 35 mm.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Down);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(obj(2).rectMm, QRectF(3, 2, 35, 15));

    // 12,5 typed with a decimal comma sets Y to 12.5.
    typeInto(editor("edY"), QStringLiteral("12,5"));
    QCOMPARE(obj(2).rectMm, QRectF(3, 12.5, 35, 15));
    typeInto(editor("edMetin"), QStringLiteral("{{BARKOD}}"));
    // The module goes from 0.33 to 0.4; the next undo brings 0.33 back.
    typeInto(editor("edModul"), QStringLiteral("0,4"));
    QCOMPARE(obj(2).moduleMm, 0.4);

    // Undo takes back the typed steps one by one, the canvas keeps the choice.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(obj(2).moduleMm, 0.33);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(obj(2).rectMm, QRectF(3, 2, 35, 15));
    // The panel shows the restored Y as well, written without decimals.
    QCOMPARE(editor("edY")->text(), QStringLiteral("2"));
    // Ctrl+Y redoes the Y edit.
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(obj(2).rectMm, QRectF(3, 12.5, 35, 15));

    // Ctrl+S writes 7.fr3 and marks the stack clean, which also drops the star from the window
    // title.
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_designer->isModified());
    QVERIFY(!m_designer->windowTitle().endsWith('*'));
    const BandTemplate designed = m_designer->document()->bands();

    // A separate DesignDocument rereads the file, proving that the saved XML yields a template
    // equal to the designed one.
    DesignDocument reread;
    QVERIFY(reread.load(m_path));
    QCOMPARE(reread.bands().sections.at(0).objects.size(), 3);
    QCOMPARE(reread.bands().sections.at(0).objects.at(2).rectMm, QRectF(3, 12.5, 35, 15));
    QVERIFY(reread.bands() == designed);
    // The shared report object holds the saved template.
    QCOMPARE(m_engine->source(), readFile());

    // A new designer on the same engine opens the saved design with no pending changes.
    delete m_designer;
    m_designer = nullptr;
    open();
    QVERIFY(m_designer->document()->bands() == designed);
    QVERIFY(!m_designer->isModified());
}

void TestBandDesigner::keysMoveAndResize_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("gridIndex"); // 0.5, 1, 2, 5 mm
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QRectF>("expected"); // the price text starts at 2, 9, 20 x 5

    const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("right by the grid") << Qt::Key_Right << none << 1 << true
                                       << QRectF(3, 9, 20, 5);
    // On the 2 mm grid, Up moves from 9 to 8, the nearest line above, rather than a whole step to
    // 7; Down likewise goes from 9 to 10.
    QTest::newRow("up to the next 2 mm line") << Qt::Key_Up << none << 2 << true
                                              << QRectF(2, 8, 20, 5);
    QTest::newRow("down to the next 2 mm line") << Qt::Key_Down << none << 2 << true
                                                << QRectF(2, 10, 20, 5);
    // A 5 mm step left from x 2 would go below zero, so x stops at 0.
    QTest::newRow("left by 5 mm stops at the band edge")
        << Qt::Key_Left << none << 3 << true << QRectF(0, 9, 20, 5);
    // Ctrl gives a 0.1 mm step whatever the grid is.
    QTest::newRow("fine step with ctrl") << Qt::Key_Down << ctrl << 1 << true
                                         << QRectF(2, 9.1, 20, 5);
    QTest::newRow("half millimetre without snapping")
        << Qt::Key_Right << none << 1 << false << QRectF(2.5, 9, 20, 5);
    QTest::newRow("shift widens") << Qt::Key_Right << shift << 1 << true << QRectF(2, 9, 21, 5);
    // With Shift on the 5 mm grid, Down grows the height from 5 to 10, while Up would take it to 0
    // and is held at 1.
    QTest::newRow("shift heightens") << Qt::Key_Down << shift << 3 << true
                                     << QRectF(2, 9, 20, 10);
    QTest::newRow("shift shrinks to no less than 1 mm")
        << Qt::Key_Up << shift << 3 << true << QRectF(2, 9, 20, 1);
}

void TestBandDesigner::keysMoveAndResize()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, gridIndex);
    QFETCH(bool, snap);
    QFETCH(QRectF, expected);
    open();
    auto *grid = m_designer->findChild<QComboBox *>(QStringLiteral("cbIzgara"));
    grid->setFocus();
    // Arrow keys on the focused grid box walk its index to the wanted step, as a user would change
    // it.
    while (grid->currentIndex() != gridIndex)
        QTest::keyClick(grid, grid->currentIndex() < gridIndex ? Qt::Key_Down : Qt::Key_Up);
    // Snapping is on unless chkYasla is clicked here.
    if (!snap)
        QTest::mouseClick(m_designer->findChild<QWidget *>(QStringLiteral("chkYasla")),
                          Qt::LeftButton);
    DesignCanvas *canvas = m_designer->canvas();
    // A click at the centre of the price text chooses it.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 1).center().toPoint());
    QCOMPARE(canvas->selectedObjects(), QList<int>{1});
    QTest::keyClick(canvas, key, modifiers);
    QCOMPARE(obj(1).rectMm, expected);
    // One step back restores it exactly.
    m_designer->document()->undoStack()->undo();
    QCOMPARE(obj(1).rectMm, QRectF(2, 9, 20, 5));
}

void TestBandDesigner::mouseDragSnapsToGrid()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    // pxPerMm converts millimetres to canvas pixels, so the drag distances in millimetres hold at
    // any screen resolution.
    const double ppm = canvas->pxPerMm();
    const QPoint start = canvas->objectRect(0, 1).center().toPoint();
    // 10.4 mm right and 3.3 mm down lands on the 1 mm grid: 12, 12.
    const QPoint end = start + QPoint(qRound(10.4 * ppm), qRound(3.3 * ppm));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    // A midway move makes this a real drag rather than a jump to the end point.
    QTest::mouseMove(canvas, (start + end) / 2);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    QCOMPARE(obj(1).rectMm, QRectF(12, 12, 20, 5));
    // The whole drag is one step.
    QCOMPARE(m_designer->document()->undoStack()->count(), 1);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(obj(1).rectMm, QRectF(2, 9, 20, 5));
}

void TestBandDesigner::mouseDragResizes()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    const double ppm = canvas->pxPerMm();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 0).center().toPoint());
    // Pressing the bottom-right corner of the chosen name text grabs its size rather than its
    // position.
    const QPoint corner = canvas->objectRect(0, 0).bottomRight().toPoint();
    const QPoint end = corner + QPoint(qRound(-6.2 * ppm), qRound(2.9 * ppm));
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    // Width 36 less 6.2 gives 29.8 and height 6 plus 2.9 gives 8.9. Snapped to the 1 mm grid these
    // become 30 and 9, while the top left stays at 2, 2.
    QCOMPARE(obj(0).rectMm, QRectF(2, 2, 30, 9));
}

void TestBandDesigner::typedProperty_data()
{
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // the name text's field after typing
    QTest::addColumn<bool>("refused");

    QTest::newRow("x with a decimal comma") << "edX" << "7,5" << "x=7.5" << false;
    QTest::newRow("width") << "edEn" << "30" << "w=30" << false;
    QTest::newRow("text with Turkish letters") << "edMetin" << "Fiyatı: {{SATIS_FIYAT_P}}"
                                               << "text=Fiyatı: {{SATIS_FIYAT_P}}" << false;
    QTest::newRow("font size") << "edPunto" << "14" << "pt=14" << false;
    QTest::newRow("condition") << "edKosul" << "!BIRIM" << "when=!BIRIM" << false;
    QTest::newRow("name") << "edAd" << "urun adi" << "name=urun adi" << false;
    // Refused rows expect the old value to remain: x 2, height 6 and font size 9.
    QTest::newRow("letters for a number") << "edX" << "iki" << "x=2" << true;
    QTest::newRow("negative height") << "edBoy" << "-3" << "h=6" << true;
    QTest::newRow("font size zero") << "edPunto" << "0" << "pt=9" << true;
}

void TestBandDesigner::typedProperty()
{
    QFETCH(QString, editorName);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, refused);
    open();
    DesignCanvas *canvas = m_designer->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 0).center().toPoint());
    typeInto(editor(editorName.toLatin1().constData()), typed);

    const Band::Object &o = obj(0);
    const QString key = expected.section('=', 0, 0);
    const QString value = expected.section('=', 1);
    // The key before the equals sign is looked up in this table of the object's properties as
    // text, so one comparison covers every row. QString::number prints 7.5 and 30 without trailing
    // zeros.
    const QHash<QString, QString> actual = {
        {"x", QString::number(o.rectMm.x())},  {"w", QString::number(o.rectMm.width())},
        {"h", QString::number(o.rectMm.height())}, {"text", o.text},
        {"pt", QString::number(o.font.sizePt)}, {"when", o.printWhen}, {"name", o.name}};
    QCOMPARE(actual.value(key), value);
    // A refused value leaves the document unmodified and puts a note into the properties panel.
    QCOMPARE(m_designer->document()->isModified(), !refused);
    QCOMPARE(m_designer->properties()->noteText().contains("geçerli bir değer değil"), refused);
    if (refused) // the old value is shown again
        QCOMPARE(editor(editorName.toLatin1().constData())->text().isEmpty(), false);
}

void TestBandDesigner::fieldFormatChosenWithKeys()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 1).center().toPoint());
    auto *format = m_designer->properties()->findChild<QComboBox *>(QStringLiteral("cbBicim"));
    QCOMPARE(format->currentText(), QStringLiteral("Düz"));
    format->setFocus();
    // Each step down the format list rewrites the field's suffix in the text, from none to _P to
    // _M. Two steps up return to the bare field.
    QTest::keyClick(format, Qt::Key_Down);
    QCOMPARE(obj(1).text, QStringLiteral("{{SATIS_FIYAT_P}}"));
    QTest::keyClick(format, Qt::Key_Down);
    QCOMPARE(obj(1).text, QStringLiteral("{{SATIS_FIYAT_M}}"));
    QTest::keyClick(format, Qt::Key_Up);
    QTest::keyClick(format, Qt::Key_Up);
    QCOMPARE(obj(1).text, QStringLiteral("{{SATIS_FIYAT}}"));
}

void TestBandDesigner::alignToFirstChosen()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 1).center().toPoint());
    QTest::keyClick(canvas, Qt::Key_Right); // the price text: 3, 9, 20 x 5
    // Ctrl-click adds the name text after the price, so the price is first in the choice.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier,
                      canvas->objectRect(0, 0).center().toPoint());
    QCOMPARE(canvas->selectedObjects(), QList<int>({1, 0}));
    // Left alignment moves the name to the price's left edge at 3.
    canvas->align(DesignCanvas::Align::Left);
    QCOMPARE(obj(0).rectMm, QRectF(3, 2, 36, 6));
    // Bottom alignment gives the name the price's bottom of 14: y 14 less height 6 is 8. The
    // price, chosen first, stays where it was.
    canvas->align(DesignCanvas::Align::Bottom);
    QCOMPARE(obj(0).rectMm, QRectF(3, 8, 36, 6));
    QCOMPARE(obj(1).rectMm, QRectF(3, 9, 20, 5));
}

void TestBandDesigner::fieldDroppedOnBand_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // A field from the band's own data set is written bare; a field from any other set is prefixed
    // with its set's name.
    QTest::newRow("the band's own data set, bare") << "FR_FU" << "BIRIM" << "{{BIRIM}}";
    QTest::newRow("another data set, named") << "FR_FIRMA" << "UNVANI" << "{{FR_FIRMA.UNVANI}}";
}

void TestBandDesigner::fieldDroppedOnBand()
{
    QFETCH(QString, dataset);
    QFETCH(QString, field);
    QFETCH(QString, text);
    open();
    QTreeWidget *fields = m_designer->fieldList();
    // Data sets are top-level items in the field list and their fields are its children. Exactly
    // one set must match the name.
    const auto sets = fields->findItems(dataset, Qt::MatchExactly);
    QCOMPARE(sets.size(), 1);
    QTreeWidgetItem *item = nullptr;
    for (int i = 0; i < sets.first()->childCount(); ++i)
        if (sets.first()->child(i)->text(0) == field)
            item = sets.first()->child(i);
    QVERIFY(item);
    // What the list hands over when the field is dragged.
    QAbstractItemModel *model = fields->model();
    const QModelIndex top = model->index(fields->indexOfTopLevelItem(sets.first()), 0);
    const QModelIndex index = model->index(sets.first()->indexOfChild(item), 0, top);
    // mimeData returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(fields->model()->mimeData({index}));
    QVERIFY(mime);

    DesignCanvas *canvas = m_designer->canvas();
    const double ppm = canvas->pxPerMm();
    // The drop point is 5.2, 20.4 mm inside the band. The new field's top left comes out at 5, 20
    // on the 1 mm grid.
    const QPointF at = canvas->bandRect(0).topLeft() + QPointF(5.2 * ppm, 20.4 * ppm);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    // The enter event has to be accepted before a drop is sent, as in a real drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &drop);
    QVERIFY(drop.isAccepted());

    QCOMPARE(m_designer->document()->section(0)->objects.size(), 3);
    QCOMPARE(obj(2).text, text);
    QCOMPARE(obj(2).rectMm.topLeft(), QPointF(5, 20));
    QCOMPARE(canvas->selectedObjects(), QList<int>{2});
}

void TestBandDesigner::fieldAddedFromToolBar()
{
    open();
    QTreeWidget *fields = m_designer->fieldList();
    QTreeWidgetItem *set = fields->findItems(QStringLiteral("FR_FU"), Qt::MatchExactly).first();
    QTreeWidgetItem *barcode = nullptr;
    for (int i = 0; i < set->childCount(); ++i)
        if (set->child(i)->text(0) == QLatin1String("BARKOD"))
            barcode = set->child(i);
    QVERIFY(barcode);
    // The field is scrolled into view and clicked so it becomes the current item, which the field
    // action then adds.
    fields->scrollToItem(barcode);
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                      fields->visualItemRect(barcode).center());
    QCOMPARE(fields->currentItem(), barcode);
    QAction *fieldAction = nullptr;
    // The field action is found among the design tool bar's actions by its text.
    for (QAction *a : m_designer->findChild<QToolBar *>(QStringLiteral("tbTasarim"))->actions())
        if (a->text() == QLatin1String("Alan"))
            fieldAction = a;
    QTest::mouseClick(toolButton(fieldAction), Qt::LeftButton);
    QCOMPARE(m_designer->document()->section(0)->objects.size(), 3);
    QCOMPARE(obj(2).text, QStringLiteral("{{BARKOD}}"));
    QCOMPARE(obj(2).kind, ObjectKind::Text);
    // Adding it is one step.
    QTest::keyClick(m_designer->canvas(), Qt::Key_Z, Qt::ControlModifier);
    // A single undo restores the template exactly, so adding the field was one step.
    QVERIFY(m_designer->document()->bands() == label());
}

void TestBandDesigner::closeAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves and closes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no closes without saving") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel stays open") << int(QMessageBox::Cancel) << false << false;
}

void TestBandDesigner::closeAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    // The file's content before opening lets the test tell whether closing wrote to it.
    const QString before = readFile();
    open();
    MessageAnswerer messages;
    auto *closeButton = m_designer->findChild<QPushButton *>(QStringLiteral("btnKapat"));

    // Nothing changed: no question.
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(messages.count(), 0);
    QVERIFY(!m_designer->isVisible());

    // The designer object survives being closed and can be shown again.
    m_designer->show();
    QVERIFY(QTest::qWaitForWindowActive(m_designer));
    DesignCanvas *canvas = m_designer->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 0).center().toPoint());
    // One Down moves the name text from y 2 to 3 on the 1 mm grid; this is the only change.
    QTest::keyClick(canvas, Qt::Key_Down);
    // The answer is queued before the click so the question can be answered when it appears.
    messages.queue(QMessageBox::StandardButton(answer));
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
    QCOMPARE(m_designer->isVisible(), !closed);
    QCOMPARE(readFile() != before, saved);
    if (saved) {
        DesignDocument reread;
        QVERIFY(reread.load(m_path));
        QCOMPARE(reread.bands().sections.at(0).objects.at(0).rectMm, QRectF(2, 3, 36, 6));
    }
    // After Yes the stack is clean; No and Cancel keep the change pending.
    QCOMPARE(m_designer->isModified(), !saved);
}

void TestBandDesigner::xmlSourceEditedAndApplied()
{
    open();
    QTabWidget *tabs = m_designer->tabs();
    // The third tab holds the XML source.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    QPlainTextEdit *xml = m_designer->xmlEditor();
    QVERIFY(xml->toPlainText().contains("<sablon"));
    QVERIFY(xml->toPlainText().contains("{{SATIS_FIYAT}}"));

    // find selects the price field, so the typed text replaces it.
    QVERIFY(xml->find("{{SATIS_FIYAT}}"));
    QTest::keyClicks(xml, "{{ALIS_FIYAT_P}}");
    QVERIFY(m_designer->isModified());
    // Returning to the design tab applies the edited XML as a single undo step.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(obj(1).text, QStringLiteral("{{ALIS_FIYAT_P}}"));
    m_designer->document()->undoStack()->undo();
    QCOMPARE(obj(1).text, QStringLiteral("{{SATIS_FIYAT}}"));
}

void TestBandDesigner::brokenXmlIsRefused()
{
    open();
    MessageAnswerer messages;
    QTabWidget *tabs = m_designer->tabs();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    QPlainTextEdit *xml = m_designer->xmlEditor();
    // The root's closing tag is selected and replaced, which leaves the XML unbalanced.
    QVERIFY(xml->find("</sablon>"));
    QTest::keyClicks(xml, "</yok>");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.startsWith("XML kaynağı okunamadı"));
    // The refused text keeps the XML tab current instead of switching back.
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(xml->toPlainText().contains("</yok>")); // the typing is kept to be mended
    // The document keeps its last valid template.
    QVERIFY(m_designer->document()->bands() == label());
}

void TestBandDesigner::missingFileStartsNewTemplate()
{
    const QString path = m_dir->filePath(QStringLiteral("Barkod/12.fr3"));
    // The load fails, yet the designer still opens a new report template under that path, as
    // checked below.
    QVERIFY(!m_engine->load(path));
    open();
    QVERIFY(m_designer->document()->bands() == BandTemplate::newReport());
    QCOMPARE(m_designer->document()->fileName(), path);
    // The test creates the subfolder before Save is clicked; the check is only that the file is
    // then written.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Barkod"))));
    QTest::mouseClick(m_designer->findChild<QPushButton *>(QStringLiteral("btnKaydet")),
                      Qt::LeftButton);
    QVERIFY(QFile::exists(path));
    QVERIFY(m_engine->load(path));
    QVERIFY(BandTemplate::isBandXml(m_engine->source()));
}

void TestBandDesigner::otherFormatIsNotOverwrittenUnasked()
{
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file in a non-band format, loaded by the engine but not to be replaced by the designer.
    f.write("kagit: A5\n---\n<p>eski</p>\n");
    f.close();
    QVERIFY(m_engine->load(m_path));
    open();
    QVERIFY(m_designer->statusText().contains("bant biçiminde değil"));
    QVERIFY(!m_designer->isModified());
    MessageAnswerer messages;
    QTest::mouseClick(m_designer->findChild<QPushButton *>(QStringLiteral("btnKapat")),
                      Qt::LeftButton);
    // Nothing is modified, so closing asks no question and leaves the file exactly as written.
    QCOMPARE(messages.count(), 0);
    QCOMPARE(readFile(), QStringLiteral("kagit: A5\n---\n<p>eski</p>\n"));
}

void TestBandDesigner::engineDesignOpensTheDesigner()
{
    QString shownFile;
    // Stays -1 if no designer reaches the callback.
    int objects = -1;
    // The callback records the file and object count of the designer handed to it, then rejects
    // that designer.
    DialogAnswerer::onNext<BandDesigner>([&](BandDesigner *d) {
        shownFile = d->document()->fileName();
        objects = int(d->document()->section(0)->objects.size());
        d->reject();
    });
    m_engine->design();
    QCOMPARE(shownFile, m_path);
    QCOMPARE(objects, 2);
}

void TestBandDesigner::browserDesignButtonOpensTheDesigner()
{
    // A global that persists across tests, hence the reset to 0 at the end.
    Tasarim_Modu = 2;
    TFRMTANIMLIRAPOR browser(nullptr, m_engine);
    browser.show();
    browser.setFolder(m_dir->path());
    browser.selectFile(QStringLiteral("7.fr3"));
    QString shownFile;
    DialogAnswerer::onNext<BandDesigner>([&](BandDesigner *d) {
        shownFile = d->document()->fileName();
        d->reject();
    });
    QTest::mouseClick(browser.findChild<QPushButton *>(QStringLiteral("btnTasarla")),
                      Qt::LeftButton);
    QCOMPARE(shownFile, m_path);
    // The browser stays open after the designer is rejected.
    QVERIFY(browser.isVisible());
    browser.reject();
    Tasarim_Modu = 0;
}

void TestBandDesigner::chosenProperty_data()
{
    QTest::addColumn<int>("object"); // 0 the name text, 2 an added barcode
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // Each row sends one key to one property widget, then names the property and the integer it
    // must then hold.
    QTest::newRow("centred") << 0 << "cbYatayHiza" << int(Qt::Key_Down) << "align=132";
    QTest::newRow("shrink to fit") << 0 << "cbSigdir" << int(Qt::Key_Down) << "fit=1";
    QTest::newRow("bold") << 0 << "chkKalin" << int(Qt::Key_Space) << "bold=1";
    QTest::newRow("vertical top") << 0 << "cbDikeyHiza" << int(Qt::Key_Up) << "align=33";
    QTest::newRow("EAN-13") << 2 << "cbBarkodTuru" << int(Qt::Key_Down) << "barcode=1";
    QTest::newRow("no digits") << 2 << "chkRakamlar" << int(Qt::Key_Space) << "digits=0";
}

void TestBandDesigner::chosenProperty()
{
    QFETCH(int, object);
    QFETCH(QString, widget);
    QFETCH(int, key);
    QFETCH(QString, expected);
    open();
    DesignCanvas *canvas = m_designer->canvas();
    // Object 2 exists only after the barcode button adds it, and it is chosen at once; object 0 is
    // chosen by a click on the canvas.
    if (object == 2) {
        QTest::mouseClick(toolButton(m_designer->paletteAction(ObjectKind::Barcode)),
                          Qt::LeftButton);
    } else {
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          canvas->objectRect(0, object).center().toPoint());
    }
    QCOMPARE(canvas->selectedObjects(), QList<int>{object});
    auto *w = m_designer->properties()->findChild<QWidget *>(widget);
    QVERIFY(w && w->isVisible());
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));

    const Band::Object &o = obj(object);
    // Properties are compared as integers, so a boolean compares as 0 or 1.
    const QHash<QString, int> actual = {{"align", int(o.alignment)},
                                        {"fit", int(o.fit)},
                                        {"bold", o.font.bold},
                                        {"barcode", int(o.barcode)},
                                        {"digits", o.humanReadable}};
    QCOMPARE(actual.value(expected.section('=', 0, 0)), expected.section('=', 1).toInt());
    if (object == 0) { // the other properties of the text stay as they were
        // A copy of the template's name text, with the three changeable properties taken from the
        // object, must equal the object. This proves no other field changed.
        Band::Object before = label().sections.at(0).objects.at(0);
        before.alignment = o.alignment;
        before.fit = o.fit;
        before.font.bold = o.font.bold;
        QVERIFY(before == o);
    }
}

void TestBandDesigner::previewFollowsTheDesign()
{
    open();
    QTabWidget *tabs = m_designer->tabs();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // One label a page: 2 + 1 + 3 + 1 + 1 copies of the five rows.
    QCOMPARE(m_designer->previewPageCount(), 8);
    QVERIFY(m_designer->statusText().startsWith("8 sayfa"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());

    // Only the rows with a second custom text print: the first row, twice.
    DesignCanvas *canvas = m_designer->canvas();
    // A click 40 px below the band's centre hits no object, which empties the choice so that the
    // band's condition editor is shown.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->bandRect(0).center().toPoint()
                                                      + QPoint(0, 40));
    QCOMPARE(canvas->selectedObjects(), QList<int>{});
    typeInto(editor("edBantKosul"), QStringLiteral("OZELALAN2"));
    QCOMPARE(m_designer->document()->section(0)->printWhen, QStringLiteral("OZELALAN2"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(m_designer->previewPageCount(), 2);
    // Undone while the preview is shown, the preview follows.
    QTest::keyClick(m_designer, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_designer->previewPageCount(), 8);
    // The file is untouched until saved.
    QVERIFY(m_designer->document()->bands() == label());
}

void TestBandDesigner::pageSetUpTyped_data()
{
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("bandWidthMm"); // the label drawn on the canvas
    QTest::addColumn<QString>("note");
    QTest::newRow("wider label") << "edKagitEn" << "58" << 58.0 << "";
    // A 2,5 mm left margin on the 40 mm roll leaves 37.5 mm for the band.
    QTest::newRow("left margin") << "edKenarSol" << "2,5" << 37.5 << "";
    // Refused values leave the band at 40 mm and show a note instead of changing the document.
    QTest::newRow("margin wider than the paper")
        << "edKenarSol" << "45" << 40.0 << "Kenarlar kağıttan büyük olamaz.";
    QTest::newRow("letters") << "edKagitEn" << "kırk" << 40.0 << "geçerli bir değer değil";
}

void TestBandDesigner::pageSetUpTyped()
{
    QFETCH(QString, editorName);
    QFETCH(QString, typed);
    QFETCH(double, bandWidthMm);
    QFETCH(QString, note);
    open();
    showPageTab();
    auto *edit = m_designer->findChild<QLineEdit *>(editorName);
    typeInto(edit, typed);
    DesignCanvas *canvas = m_designer->canvas();
    QCOMPARE(canvas->bandRect(0).width(), bandWidthMm * canvas->pxPerMm());
    QCOMPARE(m_designer->document()->isModified(), note.isEmpty());
    auto *panel = m_designer->findChild<QWidget *>(QStringLiteral("grpSayfa"));
    // With no note expected the check passes at once; otherwise some label in the page panel must
    // carry the note.
    bool noted = note.isEmpty();
    for (QLabel *label : panel->findChildren<QLabel *>())
        noted = noted || label->text().contains(note);
    QVERIFY(noted);
}

void TestBandDesigner::sheetOfLabelsChosenWithKeys()
{
    open();
    showPageTab();
    auto *kind = m_designer->findChild<QComboBox *>(QStringLiteral("cbSayfaTuru"));
    auto *columns = m_designer->findChild<QLineEdit *>(QStringLiteral("edSutun"));
    QVERIFY(columns->isVisible()); // a roll label has the label rows
    kind->setFocus();
    // One step up from a roll label is a receipt roll, which hides the label rows and columns.
    QTest::keyClick(kind, Qt::Key_Up); // a receipt roll
    QCOMPARE(m_designer->document()->bands().page.kind, Band::PageKind::ReceiptRoll);
    QVERIFY(!columns->isVisible());
    QTest::keyClick(kind, Qt::Key_Down);
    // Two steps down pass the roll label and reach a sheet of labels.
    QTest::keyClick(kind, Qt::Key_Down); // a sheet of labels
    QCOMPARE(m_designer->document()->bands().page.kind, Band::PageKind::LabelSheet);
    typeInto(m_designer->findChild<QLineEdit *>(QStringLiteral("edKagitEn")), "210");
    typeInto(m_designer->findChild<QLineEdit *>(QStringLiteral("edKagitBoy")), "297");
    typeInto(columns, "3");
    typeInto(m_designer->findChild<QLineEdit *>(QStringLiteral("edSatir")), "8");
    const Band::PageSetup &page = m_designer->document()->bands().page;
    QCOMPARE(page.paperName, QStringLiteral("A4"));
    // Cells divide the margin-free paper: 210 / 3 columns gives 70 mm wide and 297 / 8 rows gives
    // 37.125 mm high.
    QCOMPARE(page.cellMm(), QSizeF(70, 297.0 / 8));
    DesignCanvas *canvas = m_designer->canvas();
    // The band is drawn at the width of one cell.
    QCOMPARE(canvas->bandRect(0).width(), 70 * canvas->pxPerMm());
}

void TestBandDesigner::copyPasteAndDuplicate()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectRect(0, 1).center().toPoint());
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // The paste lands 1 mm right and down from the copied price text, at 3, 10, and is chosen.
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(canvas->selectedObjects(), QList<int>{2});
    QCOMPARE(obj(2).rectMm, QRectF(3, 10, 20, 5));
    QCOMPARE(obj(2).text, obj(1).text);
    // Ctrl+D duplicates the pasted object with the same 1 mm offset, placing it at 4, 11.
    QTest::keyClick(canvas, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(canvas->selectedObjects(), QList<int>{3});
    QCOMPARE(obj(3).rectMm, QRectF(4, 11, 20, 5));
    QTest::keyClick(canvas, Qt::Key_Delete);
    QTest::keyClick(canvas, Qt::Key_Delete); // nothing chosen any more
    QCOMPARE(m_designer->document()->section(0)->objects.size(), 3);
    // Undo brings back the deleted duplicate. Two more undos remove the duplicate and the paste,
    // leaving the label as it was.
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_designer->document()->section(0)->objects.size(), 4);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_designer->document()->bands() == label());
}

void TestBandDesigner::dragIntoAnotherBand_data()
{
    QTest::addColumn<int>("toBand");
    QTest::addColumn<double>("downMm"); // how far the title is dragged
    QTest::addColumn<QRectF>("expected");
    // The page header (12 mm) holds the title at 0, 0, 190 x 8; the detail
    // band (6 mm) follows under its title strip, then the page footer.
    QTest::newRow("inside its band") << 0 << 2.2 << QRectF(0, 2, 190, 8);
    QTest::newRow("above its band stops at the top") << 0 << -5.0 << QRectF(0, 0, 190, 8);
    // 19 mm down carries the title past the 12 mm page header, and it lands at y 1 in the detail
    // band.
    QTest::newRow("into the detail band") << 1 << 19.0 << QRectF(0, 1, 190, 8);
}

void TestBandDesigner::dragIntoAnotherBand()
{
    QFETCH(int, toBand);
    QFETCH(double, downMm);
    QFETCH(QRectF, expected);
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The label is swapped for the new report template so the page has several bands.
    f.write(BandTemplate::newReport().toXml().toUtf8());
    f.close();
    QVERIFY(m_engine->load(m_path));
    open();
    DesignCanvas *canvas = m_designer->canvas();
    const QPoint start = canvas->objectRect(0, 0).center().toPoint();
    const QPoint end = start + QPoint(0, qRound(downMm * canvas->pxPerMm()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    const Band::Object *title = m_designer->document()->object(toBand, 0);
    QVERIFY(title);
    QCOMPARE(title->text, QStringLiteral("Yeni Rapor"));
    // Moving the title into another band leaves the page header empty.
    QCOMPARE(m_designer->document()->section(0)->objects.isEmpty(), toBand != 0);
    QCOMPARE(canvas->currentSection(), toBand);
    QCOMPARE(canvas->selectedObjects(), QList<int>{0});
    m_designer->document()->undoStack()->undo();
    QVERIFY(m_designer->document()->bands() == BandTemplate::newReport());
    // Dragging above the top leaves the title where it was, so no step is recorded and the undo
    // has nothing to take back. Any real move is one step.
    if (toBand == 0)
        QCOMPARE(m_designer->document()->undoStack()->count(), downMm > 0 ? 1 : 0);
    else
        QCOMPARE(m_designer->document()->undoStack()->count(), 1);
    // Redo reapplies the move for the final position check.
    m_designer->document()->undoStack()->redo();
    QCOMPARE(m_designer->document()->object(toBand, 0)->rectMm, expected);
}

void TestBandDesigner::bandHeightDragged()
{
    open();
    DesignCanvas *canvas = m_designer->canvas();
    const QRectF band = canvas->bandRect(0);
    // Pressing the band's bottom edge grabs the band's height rather than an object.
    const QPoint edge(qRound(band.center().x()), qRound(band.bottom()));
    const QPoint end = edge - QPoint(0, qRound(7.8 * canvas->pxPerMm()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    // 30 mm less 7.8 is 22.2, which snaps to 22 on the 1 mm grid.
    QCOMPARE(m_designer->document()->section(0)->heightMm, 22.0);
    QCOMPARE(canvas->bandRect(0).height(), 22 * canvas->pxPerMm());
    QCOMPARE(m_designer->document()->undoStack()->count(), 1);
}

void TestBandDesigner::drawnAtTrueSize_data()
{
    QTest::addColumn<int>("zoomIndex");
    QTest::addColumn<double>("zoom");
    QTest::newRow("100 %") << 2 << 1.0;
    QTest::newRow("50 %") << 0 << 0.5;
    QTest::newRow("300 %") << 5 << 3.0;
}

void TestBandDesigner::drawnAtTrueSize()
{
    QFETCH(int, zoomIndex);
    QFETCH(double, zoom);
    open();
    auto *zoomBox = m_designer->findChild<QComboBox *>(QStringLiteral("cbYakinlastir"));
    zoomBox->setFocus();
    while (zoomBox->currentIndex() != zoomIndex)
        QTest::keyClick(zoomBox, zoomBox->currentIndex() < zoomIndex ? Qt::Key_Down : Qt::Key_Up);
    DesignCanvas *canvas = m_designer->canvas();
    // Millimetres at the screen's own resolution, times the zoom.
    const double pxPerMm = canvas->logicalDpiX() / 25.4 * zoom;
    // For example, at 96 dpi and 100 % this is about 3.78 px per mm, so the 40 x 30 mm label
    // measures about 151 x 113 px.
    QCOMPARE(canvas->bandRect(0).size(), QSizeF(40 * pxPerMm, 30 * pxPerMm));
    QCOMPARE(canvas->objectRect(0, 0), QRectF(canvas->bandRect(0).topLeft()
                                                  + QPointF(2 * pxPerMm, 2 * pxPerMm),
                                              QSizeF(36 * pxPerMm, 6 * pxPerMm)));
    // The canvas is at least as wide as the label at this zoom, so the label is not cut off.
    QVERIFY(canvas->width() >= 40 * pxPerMm);
}

// QTEST_MAIN creates the QApplication that the widget tests need and runs each private slot in
// turn.
QTEST_MAIN(TestBandDesigner)
#include "tst_banddesigner.moc"
