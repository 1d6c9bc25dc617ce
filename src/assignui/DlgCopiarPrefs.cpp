/*
 * Lets the user pick one source row and several target rows from a single list, and turns them
 * into timetables on OK. Rows are held as texts throughout: a derived constructor adds them with
 * AdicionaLinha, the two arrows copy them to the source and target boxes, and accept passes them
 * to the derived Procura. The caller's list is written only when the checks in accept have passed,
 * so a rejected dialog leaves it as it was.
 */
#include "assignui/DlgCopiarPrefs.h"

#include "model/TemHorario.h"
#include "platform/MessageHandler.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The number of headings sets the number of columns, so a one-column list still needs one entry,
// even an empty one; its header is then hidden.
QTreeWidget* Lista(int id, const QStringList& colunas) {
    auto* l = new QTreeWidget;
    l->setObjectName(QString::number(id));
    l->setRootIsDecorated(false);
    l->setColumnCount(static_cast<int>(colunas.size()));
    l->setHeaderLabels(colunas);
    l->setHeaderHidden(colunas.size() < 2);
    return l;
}

// The texts come in column order, which is the order Procura reads them in.
QStringList Textos(const QTreeWidgetItem* item) {
    QStringList t;
    for (int c = 0; c < item->columnCount(); ++c)
        t << item->text(c);
    return t;
}

} // namespace

CDlgCopiarPrefs::CDlgCopiarPrefs(QWidget* parent, TabHora* tab, QList<TemHorario*>* saida,
                                 const QString& grupo, const QStringList& colunas, bool ordenado,
                                 Aberto aberto)
    : QDialog(parent), m_pTabHora(tab), m_pSaida(saida), m_fnAberto(std::move(aberto)),
      m_bOrdenado(ordenado) {
    setWindowTitle(QStringLiteral("Copiar Preferências"));
    m_pLista = Lista(1021, colunas);
    m_pLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pDestinos = Lista(1022, colunas);
    m_pDestinos->setSelectionMode(QAbstractItemView::NoSelection);
    m_pOrigem = new QLineEdit;
    m_pOrigem->setObjectName(QStringLiteral("1001"));
    m_pOrigem->setReadOnly(true);
    auto seta = [this](int id) {
        auto* b = new QPushButton;
        b->setObjectName(QString::number(id));
        b->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
        // An arrow that has the focus would otherwise become the default button and take the Enter
        // key from OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* de = seta(1041);
    QPushButton* para = seta(1042);
    connect(de, &QPushButton::clicked, this, &CDlgCopiarPrefs::EscolheOrigem);
    connect(para, &QPushButton::clicked, this, &CDlgCopiarPrefs::EscolheDestinos);

    auto* caixaLista = new QGroupBox(grupo);
    caixaLista->setObjectName(QStringLiteral("1075"));
    (new QVBoxLayout(caixaLista))->addWidget(m_pLista);
    auto* caixaDe = new QGroupBox(QStringLiteral("&De"));
    (new QVBoxLayout(caixaDe))->addWidget(m_pOrigem);
    auto* caixaPara = new QGroupBox(QStringLiteral("&Para"));
    (new QVBoxLayout(caixaPara))->addWidget(m_pDestinos);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgCopiarPrefs::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grelha = new QGridLayout(this);
    grelha->addWidget(caixaLista, 0, 0, 2, 1);
    grelha->addWidget(de, 0, 1, Qt::AlignVCenter);
    grelha->addWidget(caixaDe, 0, 2);
    grelha->addWidget(para, 1, 1, Qt::AlignVCenter);
    grelha->addWidget(caixaPara, 1, 2);
    grelha->addWidget(botoes, 2, 0, 1, 3);
    grelha->setRowStretch(1, 1);
}

// Meant for the derived constructors, which run once the list exists. A sorted list is put in
// order again after each row, by its first column.
void CDlgCopiarPrefs::AdicionaLinha(const QStringList& textos) {
    m_pLista->addTopLevelItem(new QTreeWidgetItem(textos));
    if (m_bOrdenado)
        m_pLista->sortItems(0, Qt::AscendingOrder);
}

// The first selected row is the topmost one, not the one clicked first: with rows 2 and 5
// selected, row 2 becomes the source.
void CDlgCopiarPrefs::EscolheOrigem() {
    for (int i = 0; i < m_pLista->topLevelItemCount(); ++i) {
        if (m_pLista->topLevelItem(i)->isSelected()) {
            m_Origem = Textos(m_pLista->topLevelItem(i));
            m_pOrigem->setText(m_Origem.join(QStringLiteral("  ")));
            return;
        }
    }
    // Without this flag an arrow press with nothing selected keeps the earlier source and its
    // text.
    if (m_bSemSelecaoEsvazia) {
        m_Origem.clear();
        m_pOrigem->clear();
    }
}

// Each press replaces the earlier targets, and a press with nothing selected leaves none. New
// items are made because a tree item can belong to one tree only, and the rows must stay in the
// choice list.
void CDlgCopiarPrefs::EscolheDestinos() {
    m_pDestinos->clear();
    for (int i = 0; i < m_pLista->topLevelItemCount(); ++i)
        if (m_pLista->topLevelItem(i)->isSelected())
            m_pDestinos->addTopLevelItem(new QTreeWidgetItem(Textos(m_pLista->topLevelItem(i))));
    if (m_bOrdenado)
        m_pDestinos->sortItems(0, Qt::AscendingOrder);
}

void CDlgCopiarPrefs::accept() {
    if (m_Origem.isEmpty() || m_pDestinos->topLevelItemCount() == 0) {
        ShowMessageBox(QStringLiteral("Cópia falhada. Necessita preencher todos os campos."), QString(),
                       MB_ICONWARNING);
        reject();
        return;
    }
    // Index 0 is the source and the targets follow from 1, so two targets give a list of three. A
    // row for which Procura finds nothing keeps its place as a null entry, which the caller has to
    // expect.
    QList<TemHorario*> lista{Procura(m_Origem)};
    for (int i = 0; i < m_pDestinos->topLevelItemCount(); ++i)
        lista << Procura(Textos(m_pDestinos->topLevelItem(i)));
    // The loop starts at 1 because the source is only read and may be open in a window. Null
    // entries are passed over, and without an m_fnAberto no target is refused.
    for (int i = 1; i < lista.size(); ++i) {
        if (lista[i] && m_fnAberto && m_fnAberto(lista[i])) {
            ShowMessageBox(
                QStringLiteral(
                    "Cópia falhada. Necessita fechar os horários para onde quer copiar as preferências."),
                QString(), MB_ICONWARNING);
            reject();
            return;
        }
    }
    if (m_pSaida)
        *m_pSaida = lista;
    QDialog::accept();
}
