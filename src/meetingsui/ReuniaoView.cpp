/*
 * Shows one hypothesis of the meeting plan as a grid and sends the plan to a CSV file or a
 * printer. The constructor builds the widgets, attaches the document, connects the tab signal and
 * fills the window once; after that a tab change stores the selected hypothesis in the plan and
 * rebuilds the rows. A room picked in a cell travels from the delegate through the view to both
 * the grid model and the document. Export and printing read the plan, not the grid.
 */
#include "meetingsui/ReuniaoView.h"

#include "controls/Impressora.h"
#include "controls/PrevisaoImpressao.h"
#include "framework/WaitCursor.h"
#include "meetings/ReuniaoImpressao.h"
#include "meetingsui/ReuniaoDoc.h"
#include "model/TurmaHorario.h"
#include "model/print/PaginasImpressao.h"
#include "model/print/SuperficiePainter.h"
#include "platform/FileChooser.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The "Sala" cells are chosen from a list that the view gives for each cell.
class CSalaDelegate : public QStyledItemDelegate {
public:
    // The view is also the QObject parent, so it deletes the delegate; the table does not take
    // ownership of one.
    explicit CSalaDelegate(CReuniaoView* view) : QStyledItemDelegate(view), m_pView(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        // The list is built anew for each edit, because it depends on the rooms given in the other
        // cells of the row at that moment.
        combo->addItems(m_pView->EscolhasSala(index.row(), index.column()));
        combo->setMaxVisibleItems(12);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        const int i = combo->findText(index.data().toString());
        // A cell whose text is not in the list, such as an empty one, starts on the first entry.
        combo->setCurrentIndex(i >= 0 ? i : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // The model argument is left unused: the view writes the cell and the document together,
        // which keeps the grid and the plan equal.
        m_pView->OnSalaEscolhida(index.row(), index.column(), static_cast<QComboBox*>(editor)->currentText());
    }

private:
    CReuniaoView* m_pView;
};

QStandardItem* Celula(const QString& texto, bool editavel = false) {
    auto* item = new QStandardItem(texto);
    // A QStandardItem is editable by default, so every cell but the rooms must be closed to
    // editing here.
    item->setEditable(editavel);
    return item;
}

} // namespace

CReuniaoView::CReuniaoView(CReuniaoDoc* doc, QWidget* parent) : COrvoView(parent) {
    setWindowTitle(QStringLiteral("Reuniões"));
    m_pTabs = new QTabBar(this);
    m_pTabs->setObjectName(QStringLiteral("1087"));
    m_pTabs->setExpanding(false);
    m_pTabela = new QTableView(this);
    m_pTabela->setObjectName(QStringLiteral("1044"));
    m_pModelo = new QStandardItemModel(this);
    m_pTabela->setModel(m_pModelo);
    m_pTabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTabela->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTabela->setShowGrid(true);
    m_pTabela->verticalHeader()->hide();
    m_pTabela->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(4, 4, 4, 4);
    caixa->setSpacing(0);
    caixa->addWidget(m_pTabs);
    caixa->addWidget(m_pTabela, 1);
    // The document must be attached before OnInitialUpdate, which reads it, and must already hold
    // its plan by then.
    SetDocument(doc);
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int a) {
        if (CReuniaoDoc* d = GetReuniaoDoc())
            d->GetPlano().SetHipoteseActual(a);
        MostraHipotese(a);
    });
    OnInitialUpdate();
}

CReuniaoDoc* CReuniaoView::GetReuniaoDoc() const {
    // Gives null when there is no document or it is of another type; the callers test for it.
    return qobject_cast<CReuniaoDoc*>(GetDocument());
}

void CReuniaoView::OnInitialUpdate() {
    CReuniaoDoc* doc = GetReuniaoDoc();
    if (!doc)
        return;
    // The first addTab makes its tab current and would emit currentChanged, filling rows before
    // m_nTurmas and the headings are set. With the signal blocked, hypothesis 0 is selected and
    // shown by hand below.
    const QSignalBlocker bloqueio(m_pTabs);
    // The modified flag tells a new plan from a reopened one, so it must still be as NovaReuniao
    // or AbreReuniao left it.
    const int hipoteses = doc->IsModified() ? std::min(3, doc->GetPlano().GetNumHipoteses()) : 1;
    for (int h = 0; h < hipoteses; ++h)
        m_pTabs->addTab(QStringLiteral("Hip. %1").arg(h + 1));
    // m_nTurmas fixes the columns for all tabs: the group, a name and a room for each class, then
    // the date. With 3 classes there are 8 columns, with the names in 1, 3 and 5, the rooms in 2,
    // 4 and 6 and the date in 7.
    m_nTurmas = doc->GetPlano().GetMaxTurmasTodas();
    QStringList cabecalhos{QStringLiteral("Grupos")};
    for (int k = 1; k <= m_nTurmas; ++k)
        cabecalhos << QString::number(k) << QStringLiteral("Sala");
    cabecalhos << QStringLiteral("Data");
    m_pModelo->setHorizontalHeaderLabels(cabecalhos);
    for (int k = 1; k <= m_nTurmas; ++k)
        m_pTabela->setItemDelegateForColumn(2 * k, new CSalaDelegate(this));
    doc->GetPlano().SetHipoteseActual(0);
    m_pTabs->setCurrentIndex(0);
    MostraHipotese(0);
    // The class columns fit their contents; the others also their heading and a margin.
    const QFontMetrics fm = m_pTabela->horizontalHeader()->fontMetrics();
    // The widths are measured on hypothesis 0, just shown above; changing tabs does not measure
    // them again.
    for (int c = 0; c < cabecalhos.size(); ++c) {
        m_pTabela->resizeColumnToContents(c);
        // Even columns are the group and the rooms. The date stands in the odd column 2 *
        // m_nTurmas + 1, so it is tested on its own.
        if (c % 2 == 0 || c == cabecalhos.size() - 1)
            m_pTabela->setColumnWidth(
                c, std::max(m_pTabela->columnWidth(c), fm.horizontalAdvance(cabecalhos[c]) + 15 + 16));
    }
}

void CReuniaoView::MostraHipotese(int a) {
    CReuniaoDoc* doc = GetReuniaoDoc();
    CReuniaoGrupos* hipotese = doc ? doc->GetPlano().GetHipotese(a) : nullptr;
    // Without a document or hypothesis, or with an index past the tabs, the rows stay as they are.
    if (!hipotese || a >= m_pTabs->count())
        return;
    m_pTabela->setUpdatesEnabled(false);
    // Only the rows are removed; clearing the model would lose the headings too.
    m_pModelo->removeRows(0, m_pModelo->rowCount());
    for (int g = 0; g < hipotese->GetNumGrupos(); ++g) {
        CReuniaoGrupo* grupo = hipotese->GetGrupo(g);
        QList<QStandardItem*> linha{Celula(QString::number(g + 1))};
        QStringList vistas;
        for (int k = 0; k < m_nTurmas; ++k) {
            // A group with fewer classes gets two empty read-only cells for each one lacking,
            // which keeps the date in the last column. With m_nTurmas 3 and 2 classes in the
            // group, columns 5 and 6 stay blank.
            if (k >= grupo->GetNumTurmas()) {
                linha << Celula(QString()) << Celula(QString());
                continue;
            }
            QString sala = grupo->GetSala(k);
            // A room already given in the row is dropped from the later class.
            if (vistas.contains(sala)) {
                // The room is taken from the group in the plan and not just from the cell. A
                // second class without a room also comes here, where setting it empty changes
                // nothing.
                grupo->SetSala(k, QString());
                sala.clear();
            }
            vistas << sala;
            linha << Celula(grupo->GetTurma(k)->GetNome()) << Celula(sala, true);
        }
        // Rows are appended in group order, so a row number is also the group index that
        // OnSalaEscolhida passes on.
        linha << Celula(hipotese->GetDataTexto(g));
        m_pModelo->appendRow(linha);
    }
    m_pTabela->setUpdatesEnabled(true);
}

QStringList CReuniaoView::EscolhasSala(int linha, int coluna) const {
    QStringList dadas;
    for (int k = 1; k <= m_nTurmas; ++k) {
        // The cell's own room is not counted as given, so it stays in the list while the cell is
        // edited.
        if (2 * k == coluna)
            continue;
        const QString sala = m_pModelo->index(linha, 2 * k).data().toString();
        if (!sala.isEmpty())
            dadas << sala;
    }
    QStringList escolhas;
    if (const CReuniaoDoc* doc = GetReuniaoDoc()) {
        for (const QString& sala : doc->GetPlano().GetSalas()) {
            if (!dadas.contains(sala))
                escolhas << sala;
        }
    }
    return escolhas;
}

void CReuniaoView::OnSalaEscolhida(int linha, int coluna, const QString& sala) {
    CReuniaoDoc* doc = GetReuniaoDoc();
    // Only the even columns from 2 to 2 * m_nTurmas hold rooms; a call for another column is
    // ignored.
    if (!doc || coluna < 2 || coluna % 2 != 0 || coluna > 2 * m_nTurmas)
        return;
    // A choice made of spaces becomes an empty text, which stands for no room.
    const QString texto = sala.trimmed();
    m_pModelo->setData(m_pModelo->index(linha, coluna), texto);
    // Turns the column back into the class position, counted from 0: column 4 gives 4 / 2 - 1 = 1,
    // the second class.
    doc->SetSala(linha, coluna / 2 - 1, texto);
}

bool CReuniaoView::OnCommand(int id) {
    switch (id) {
    case 32935:
        OnExportar();
        return true;
    case 32790:
        OnImprimir(true);
        return true;
    case 32791:
        OnImprimir(false);
        return true;
    default:
        return false;
    }
}

std::optional<bool> CReuniaoView::IsCommandEnabled(int id) const {
    if (id == 32935 || id == 32790 || id == 32791)
        return true;
    return std::nullopt;
}

void CReuniaoView::OnExportar() {
    CReuniaoDoc* doc = GetReuniaoDoc();
    auto chooser = CFileChooser::Current();
    QString caminho;
    int filtro = 0;
    // A false answer from the chooser ends the export with nothing written. The wait cursor is
    // made only after the dialog has closed.
    if (!doc || !chooser ||
        !chooser->EscolheFicheiroGravar(QStringLiteral("Exportar Para"), {QStringLiteral("Texto (*.csv)")},
                                        {QStringLiteral("*.csv")}, QStringLiteral("csv"),
                                        QStringLiteral("Reuniões.csv"), caminho, filtro))
        return;
    CWaitCursor espera;
    doc->GetPlano().ExportaCsv(caminho, doc->GetPlano().GetHipoteseActual());
}

void CReuniaoView::Imprime(QPrinter* printer) {
    CReuniaoDoc* doc = GetReuniaoDoc();
    if (!doc)
        return;
    QPainter painter(printer);
    CSuperficiePainter dc(painter);
    // The printable area is taken in pixels at the printer's own resolution, the units in which
    // its painter draws.
    const QRect pagina = printer->pageLayout().paintRectPixels(printer->resolution());
    const TabHora* tabHora = doc->GetPlano().GetTabHora();
    CReuniaoImpressao impressao(doc->GetPlano(), tabHora ? tabHora->GetEpoca() : nullptr);
    // Prepara lays out the pages and gives their number, so it must run before a page is chosen or
    // drawn.
    const int paginas = impressao.Prepara(dc, pagina.width(), pagina.height());
    // The layout measures with the printer's painter: the pages the dialog chose are taken from
    // the shared rule, then drawn on the painter already open (pages counted from 1 here).
    bool primeira = true;
    for (int p : CPaginasImpressao::Escolhidas(*printer, paginas)) {
        // The open painter already stands on the first page; a newPage before it would put out a
        // blank sheet.
        if (!primeira)
            printer->newPage();
        primeira = false;
        impressao.DesenhaPagina(dc, p + 1);
    }
}

void CReuniaoView::OnImprimir(bool previsao) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Reuniões"));
    if (previsao) {
        CPrevisaoImpressao dialogo(&printer, this);
        // Imprime makes its painter and layout afresh on each call, so it serves the preview's
        // signal as well as the direct print below.
        connect(&dialogo, &CPrevisaoImpressao::paintRequested, this, [this](QPrinter* p) { Imprime(p); });
        dialogo.exec();
        return;
    }
    // A page holds one box at least: the classes bound the pages the dialog may offer.
    const CReuniaoDoc* doc = GetReuniaoDoc();
    const int turmas = doc ? doc->GetPlano().GetNumTurmas(doc->GetPlano().GetHipoteseActual()) : 0;
    // The limit is at least 1, so the range stays valid with no classes or no document.
    if (CImpressora::Pede(&printer, std::max(1, turmas), this))
        Imprime(&printer);
}
