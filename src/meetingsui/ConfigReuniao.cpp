/*
 * Edits meeting configurations and their days in a tree, and the hours of the selected day in a
 * second list. The records live in m_Configuracoes; the tree and list items carry only a record's
 * id, and every edit goes to the record first and is then shown from it. Nothing reaches the
 * database before OnApply. MostraItem sets m_pActual, the tree item that the boxes, the hours and
 * the buttons act on, and m_bAPreencher marks texts set by the code rather than typed. Work that
 * would disturb an open label editor is put off until it has closed, and finds its item again by
 * id.
 */
#include "meetingsui/ConfigReuniao.h"

#include "controls/EdicaoCelula.h"
#include "controls/FMEdit.h"
#include "platform/MessageHandler.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the record's id in column 0 of both trees.
constexpr int IdRole = Qt::UserRole;

// No item gives 0, which the callers pass on to m_Configuracoes.Procura, counting on no record
// having that id: MostraItem then empties the boxes and OnNovo makes a configuration.
int IdDeItem(const QTreeWidgetItem* item) {
    return item ? item->data(0, IdRole).toInt() : 0;
}

// Goes through children as well as top-level items. Deferred steps keep an id and call this when
// they run, because the item itself may have been deleted by then; null tells them so.
QTreeWidgetItem* ProcuraItem(QTreeWidget* arvore, int id) {
    for (QTreeWidgetItemIterator i(arvore); *i; ++i) {
        if (IdDeItem(*i) == id)
            return *i;
    }
    return nullptr;
}

// An hour without a time gives an empty text. The two-digit form also makes the list's sorting by
// text follow the clock: \"09:30\" comes before \"10:00\", where \"9:30\" would come after it.
QString TextoHora(const CReuniaoHoraData& hora) {
    return hora.m_Hora.IsNull() ? QString() : hora.m_Hora.Format("%H:%M");
}

// The result points into the day's own hours, so it holds only while the day keeps that hour; null
// means that the hour is gone.
const CReuniaoHoraData* HoraDe(const CReuniaoDiaData& dia, int idHora) {
    for (const CReuniaoHoraData& h : dia.m_Horas)
        if (h.m_IDHora == idHora)
            return &h;
    return nullptr;
}

} // namespace

CConfigReuniao::CConfigReuniao(TabHora* tabHora, QWidget* parent) : QWidget(parent), m_pTabHora(tabHora) {
    setWindowTitle(GetTitulo());
    m_pArvore = new QTreeWidget(this);
    m_pArvore->setObjectName(QStringLiteral("1049"));
    m_pArvore->setHeaderHidden(true);
    m_pArvore->setColumnCount(1);
    m_pArvore->setRootIsDecorated(true);
    m_pArvore->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::DoubleClicked);
    m_pArvore->installEventFilter(this);

    m_pHoras = new QTreeWidget(this);
    m_pHoras->setObjectName(QStringLiteral("1045"));
    m_pHoras->setHeaderLabels({QStringLiteral("Horas")});
    m_pHoras->setRootIsDecorated(false);
    m_pHoras->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list places each row by its text, so a row's position says nothing about the order of
    // insertion: rows are found by id.
    m_pHoras->setSortingEnabled(true);
    m_pHoras->sortByColumn(0, Qt::AscendingOrder);
    m_pHoras->setEditTriggers(m_pArvore->editTriggers());
    m_pHoras->installEventFilter(this);

    m_pNovo = new QPushButton(QStringLiteral("&Novo"), this);
    m_pNovo->setObjectName(QStringLiteral("1038"));
    m_pNovaHora = new QPushButton(QStringLiteral("Nova &Hora"), this);
    m_pNovaHora->setObjectName(QStringLiteral("1039"));

    m_pDuracao = new FMEdit(this);
    m_pDuracao->setObjectName(QStringLiteral("1001"));
    m_pDuracao->SetValidChars(QStringLiteral("0123456789"));
    m_pRotuloDuracao = new QLabel(QStringLiteral("D&uração cada reunião (minutos):"), this);
    m_pRotuloDuracao->setObjectName(QStringLiteral("1012"));
    m_pRotuloDuracao->setBuddy(m_pDuracao);
    m_pDescricao = new QLineEdit(this);
    m_pDescricao->setObjectName(QStringLiteral("1002"));
    m_pRotuloDescricao = new QLabel(QStringLiteral("&Reuniões de:"), this);
    m_pRotuloDescricao->setObjectName(QStringLiteral("1013"));
    m_pRotuloDescricao->setBuddy(m_pDescricao);

    auto* grelha = new QGridLayout(this);
    grelha->addWidget(m_pArvore, 0, 0, 1, 2);
    auto* lado = new QVBoxLayout;
    lado->addWidget(m_pHoras, 1);
    lado->addWidget(m_pNovaHora);
    lado->addWidget(m_pNovo);
    grelha->addLayout(lado, 0, 2, 1, 2);
    grelha->addWidget(m_pRotuloDuracao, 1, 0);
    grelha->addWidget(m_pDuracao, 1, 1);
    grelha->addWidget(m_pRotuloDescricao, 2, 0);
    grelha->addWidget(m_pDescricao, 2, 1, 1, 3);
    grelha->setColumnStretch(1, 1);
    grelha->setRowStretch(0, 1);

    // Each change of the current item goes through MostraItem, except where signals are blocked;
    // code that blocks them must keep m_pActual and the widgets right by itself.
    connect(m_pArvore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* actual) { MostraItem(actual); });
    // The end of a label's edit is answered for the item it was made in, as the editor closes.
    connect(new CEdicaoCelula(m_pArvore), &CEdicaoCelula::EdicaoTerminada, this,
            [this](const QModelIndex& index, bool dado) {
                FimEdicaoArvore(ProcuraItem(m_pArvore, index.data(IdRole).toInt()), dado);
            });
    connect(new CEdicaoCelula(m_pHoras), &CEdicaoCelula::EdicaoTerminada, this,
            [this](const QModelIndex& index, bool dado) {
                FimEdicaoHora(ProcuraItem(m_pHoras, index.data(IdRole).toInt()), dado);
            });
    // While the code fills the box this handler does nothing. Otherwise the text goes to the
    // current item's record, and the page counts as changed only when SetDescricao returns true.
    connect(m_pDescricao, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (!m_bAPreencher && m_Configuracoes.SetDescricao(IdDe(m_pActual), texto))
            SetModified(true);
    });
    connect(m_pDuracao, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // A text that is not a number (pasted) is no duration: the configuration keeps its own,
        // also when the user moves to another one before he mends the box.
        if (!m_bAPreencher && m_pDuracao->IsValid() &&
            m_Configuracoes.SetDuracao(IdDe(m_pActual), FMEdit::ToInt(texto)))
            SetModified(true);
    });
    connect(m_pNovo, &QPushButton::clicked, this, &CConfigReuniao::OnNovo);
    connect(m_pNovaHora, &QPushButton::clicked, this, &CConfigReuniao::OnNovaHora);

    OnInitDialog();
}

int CConfigReuniao::IdDe(const QTreeWidgetItem* item) const {
    return IdDeItem(item);
}

void CConfigReuniao::SetModified(bool modificada) {
    m_bModificada = modificada;
    emit this->modificada(modificada);
}

void CConfigReuniao::OnInitDialog() {
    m_bAPreencher = true;
    // Let go before clear() deletes the item it points to.
    m_pActual = nullptr;
    m_pArvore->clear();
    m_pHoras->clear();
    std::map<int, QTreeWidgetItem*> configuracoes;
    // A day finds its parent item in the map only when its configuration came earlier in this
    // sequence; a day that comes before it gets no item.
    for (int id : m_Configuracoes.Carrega(m_pTabHora)) {
        const CReuniaoDiaData* r = m_Configuracoes.Procura(id);
        if (r->IsConfiguracao()) {
            configuracoes[id] = NovoItem(nullptr, *r);
            // The last configuration read is the one shown.
            m_pDescricao->setText(r->m_Descricao);
            m_pDuracao->setText(QString::number(r->m_Duracao));
        } else if (const auto c = configuracoes.find(r->m_IDPai); c != configuracoes.end()) {
            NovoItem(c->second, *r);
        }
    }
    m_pNovaHora->setEnabled(false);
    m_bAPreencher = false;
    SetModified(false);
    m_pArvore->setFocus();
}

bool CConfigReuniao::OnApply() {
    if (!m_bModificada)
        return true;
    // After a failed write the page stays modified, so a later OnApply tries again.
    if (!m_Configuracoes.Grava(m_pTabHora))
        return false;
    SetModified(false);
    return true;
}

// Adds the item for a record: at the top level without a parent, otherwise at the given position,
// or last when that is negative. The fill mark is restored to what it was, not just cleared, since
// OnInitDialog calls this in the middle of its own fill.
QTreeWidgetItem* CConfigReuniao::NovoItem(QTreeWidgetItem* pai, const CReuniaoDiaData& registo, int posicao) {
    const bool preenchia = m_bAPreencher;
    m_bAPreencher = true;
    auto* item = new QTreeWidgetItem(QStringList{registo.m_Nome});
    item->setData(0, IdRole, registo.m_IDDia);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, style()->standardIcon(pai ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    if (!pai)
        m_pArvore->addTopLevelItem(item);
    else if (posicao >= 0)
        pai->insertChild(posicao, item);
    else
        pai->addChild(item);
    if (pai)
        pai->setExpanded(true);
    m_bAPreencher = preenchia;
    return item;
}

// Brings the boxes, the hours and the button in line with the item. A day lists its hours and
// locks the boxes; a configuration has no hours and opens them. Without an item the boxes are
// emptied but left open, so that the description and duration of a new configuration can be typed
// before OnNovo reads them.
void CConfigReuniao::MostraItem(QTreeWidgetItem* item) {
    m_pActual = item;
    const bool preenchia = m_bAPreencher;
    m_bAPreencher = true;
    m_pHoras->clear();
    const CReuniaoDiaData* r = m_Configuracoes.Procura(IdDe(item));
    const bool dia = r && !r->IsConfiguracao();
    if (r) {
        if (dia)
            PreencheHoras(*r);
        m_pDescricao->setText(r->m_Descricao);
        m_pDuracao->setText(QString::number(r->m_Duracao));
    } else {
        m_pDescricao->clear();
        m_pDuracao->clear();
    }
    // A day shows its configuration's description and duration; only a configuration changes
    // them.
    for (QWidget* w : {static_cast<QWidget*>(m_pDescricao), static_cast<QWidget*>(m_pDuracao),
                       static_cast<QWidget*>(m_pRotuloDescricao), static_cast<QWidget*>(m_pRotuloDuracao)})
        w->setEnabled(!dia);
    m_pNovaHora->setEnabled(dia);
    m_bAPreencher = preenchia;
}

// Rebuilds the whole list from the record. Every earlier row is deleted, so a row pointer held
// from before must be looked up again.
void CConfigReuniao::PreencheHoras(const CReuniaoDiaData& dia) {
    const bool preenchia = m_bAPreencher;
    m_bAPreencher = true;
    m_pHoras->clear();
    for (const CReuniaoHoraData& h : dia.m_Horas) {
        auto* linha = new QTreeWidgetItem(QStringList{TextoHora(h)});
        linha->setData(0, IdRole, h.m_IDHora);
        linha->setFlags(linha->flags() | Qt::ItemIsEditable);
        m_pHoras->addTopLevelItem(linha);
    }
    m_bAPreencher = preenchia;
}

void CConfigReuniao::OnNovo() {
    const CReuniaoDiaData* r = m_Configuracoes.Procura(IdDe(m_pActual));
    QTreeWidgetItem* item;
    // What is selected decides what is made: under a configuration a new day goes last, beside a
    // day it goes right after it, and with nothing selected a configuration is made. With the
    // second day (index 1) selected, the new one is inserted at index 2.
    if (r && r->IsConfiguracao()) {
        item = NovoItem(m_pActual, *m_Configuracoes.Procura(m_Configuracoes.NovoDia(r->m_IDDia)));
    } else if (r) {
        QTreeWidgetItem* pai = m_pActual->parent();
        item = NovoItem(pai, *m_Configuracoes.Procura(m_Configuracoes.NovoDia(r->m_IDDia)),
                        pai->indexOfChild(m_pActual) + 1);
    } else {
        // The new configuration takes the box's duration: never from a text that is not a number.
        if (!FMEdit::VerificaNumeros(this))
            return;
        const int id =
            m_Configuracoes.NovaConfiguracao(m_pDescricao->text(), FMEdit::ToInt(m_pDuracao->text()));
        item = NovoItem(nullptr, *m_Configuracoes.Procura(id));
    }
    SetModified(true);
    // Making the item current runs MostraItem, so m_pActual is already the new item when its label
    // opens for editing.
    m_pArvore->setCurrentItem(item);
    m_pArvore->editItem(item);
}

void CConfigReuniao::OnNovaHora() {
    const CReuniaoDiaData* dia = m_Configuracoes.Procura(IdDe(m_pActual));
    if (!dia || dia->IsConfiguracao())
        return;
    // Only the hour of the present time is passed on: at 14:35 the new entry is asked for with 14.
    const int id = m_Configuracoes.NovaHora(dia->m_IDDia, QTime::currentTime().hour());
    SetModified(true);
    PreencheHoras(*dia);
    // The sorted list may have put the new row anywhere, so it is looked up by its id before its
    // editor opens.
    if (QTreeWidgetItem* linha = ProcuraItem(m_pHoras, id)) {
        m_pHoras->setFocus();
        m_pHoras->setCurrentItem(linha);
        m_pHoras->editItem(linha);
    }
}

void CConfigReuniao::FimEdicaoArvore(QTreeWidgetItem* item, bool dado) {
    CReuniaoDiaData* r = m_Configuracoes.Procura(IdDe(item));
    if (!r)
        return;
    // Kept by value for the steps that run after the editor has closed, when the item may be gone.
    const int id = r->m_IDDia;
    if (r->IsConfiguracao()) {
        if (dado) {
            m_Configuracoes.Renomeia(id, item->text(0));
            SetModified(true);
        }
        // The label is written back from the record in either case: this shows the name as
        // Renomeia left it, or undoes the typed text when none was given.
        item->setText(0, r->m_Nome);
        return;
    }
    if (dado)
        SetModified(true);
    // The text is checked even when dado is false; dado only decides whether the page counts as
    // changed.
    const bool aceite = m_Configuracoes.DataDia(id, item->text(0));
    // The day shows the date it holds: the new one, or the one it had before a refused text.
    item->setText(0, r->m_Nome);
    // The days put in order, or the box and the edit started again, once the editor has gone.
    if (aceite) {
        if (!DiasEmOrdem(item->parent()))
            CEdicaoCelula::DepoisDoEditor(m_pArvore, {}, [this, id] {
                // A day removed in the meantime is not found, and then nothing is reordered.
                if (QTreeWidgetItem* dia = ProcuraItem(m_pArvore, id))
                    OrdenaDias(dia->parent());
            });
        return;
    }
    CEdicaoCelula::DepoisDoEditor(
        m_pArvore, [] { ShowMessageBox(QStringLiteral("Data Inválida!"), QString(), MB_ICONWARNING); },
        [this, id] {
            QTreeWidgetItem* dia = ProcuraItem(m_pArvore, id);
            // The label is not opened again when the day is gone or the page is no longer on show.
            if (!dia || !m_pArvore->isVisible())
                return;
            m_pArvore->setCurrentItem(dia);
            m_pArvore->editItem(dia);
        });
}

// Compares the ids on screen with those of DiasDe, one by one. No configuration counts as in
// order, so there is nothing to do for it.
bool CConfigReuniao::DiasEmOrdem(const QTreeWidgetItem* configuracao) const {
    if (!configuracao)
        return true;
    std::vector<int> vista;
    for (int i = 0; i < configuracao->childCount(); ++i)
        vista.push_back(IdDe(configuracao->child(i)));
    return vista == m_Configuracoes.DiasDe(IdDe(configuracao));
}

void CConfigReuniao::OrdenaDias(QTreeWidgetItem* configuracao) {
    // Taking the days out would also close an edit opened meanwhile (Tab to the next day).
    if (DiasEmOrdem(configuracao))
        return;
    const int actual = IdDe(m_pActual);
    // Taking the children out and setting the current item would otherwise run MostraItem and
    // refill the hours. The items are moved, not made again, so m_pActual stays valid throughout.
    m_pArvore->blockSignals(true);
    const QList<QTreeWidgetItem*> filhos = configuracao->takeChildren();
    // The outer loop sets the order: with 4, 5, 6 on screen and 5, 4, 6 from DiasDe, the items go
    // back as 5, 4, 6.
    for (int id : m_Configuracoes.DiasDe(IdDe(configuracao))) {
        for (QTreeWidgetItem* f : filhos) {
            if (IdDe(f) == id)
                configuracao->addChild(f);
        }
    }
    if (QTreeWidgetItem* item = ProcuraItem(m_pArvore, actual))
        m_pArvore->setCurrentItem(item);
    m_pArvore->blockSignals(false);
}

// Ends in one of three ways: the time was taken and the row stays, it was taken but the hour
// merged into another and the list must be rebuilt, or it was refused and the row opens again
// after a message.
void CConfigReuniao::FimEdicaoHora(QTreeWidgetItem* linha, bool dado) {
    const CReuniaoDiaData* dia = m_Configuracoes.Procura(IdDe(m_pActual));
    if (!linha || !dia)
        return;
    const int idDia = dia->m_IDDia;
    const int idHora = IdDe(linha);
    if (dado)
        SetModified(true);
    const bool aceite = m_Configuracoes.EditaHora(idDia, idHora, linha->text(0));
    // The row shows the time the day holds for it: the new one, or the one it had before a
    // refused text. An hour moved onto another's time is gone: the list is filled again.
    const CReuniaoHoraData* hora = HoraDe(*dia, idHora);
    if (hora)
        linha->setText(0, TextoHora(*hora));
    if (aceite && hora)
        return;
    if (aceite) {
        CEdicaoCelula::DepoisDoEditor(m_pHoras, {}, [this] {
            // The current item is read again here: by the time the editor has closed, the user may
            // have moved to another day, whose hours are then the ones to show, or to a
            // configuration, which has none.
            if (const CReuniaoDiaData* actual = m_Configuracoes.Procura(IdDe(m_pActual));
                actual && !actual->IsConfiguracao())
                PreencheHoras(*actual);
        });
        return;
    }
    CEdicaoCelula::DepoisDoEditor(
        m_pHoras, [] { ShowMessageBox(QStringLiteral("Hora Inválida!"), QString(), MB_ICONWARNING); },
        [this, idDia, idHora] {
            // The row is sought only while the same day is current, since the list otherwise holds
            // another day's hours.
            QTreeWidgetItem* linha = IdDe(m_pActual) == idDia ? ProcuraItem(m_pHoras, idHora) : nullptr;
            if (!linha || !m_pHoras->isVisible())
                return;
            m_pHoras->setFocus();
            m_pHoras->setCurrentItem(linha);
            m_pHoras->editItem(linha);
        });
}

void CConfigReuniao::OnApagaItem() {
    QTreeWidgetItem* item = m_pActual;
    if (!item)
        return;
    m_Configuracoes.Remove(IdDe(item));
    // Cleared before the item is deleted, so that nothing reaches it through m_pActual afterwards.
    // Deleting a configuration's item deletes its days' items too.
    m_pActual = nullptr;
    // The delete would make a neighbour current and run MostraItem for it. With signals blocked
    // the tree ends with no current item, and the hours and the button are reset by hand below.
    m_pArvore->blockSignals(true);
    delete item;
    m_pArvore->setCurrentItem(nullptr);
    m_pArvore->clearSelection();
    m_pArvore->blockSignals(false);
    m_bAPreencher = true;
    m_pHoras->clear();
    m_pNovaHora->setEnabled(false);
    // While other records remain, the boxes keep their texts, and an OnNovo with nothing selected
    // takes them for the new configuration.
    if (m_Configuracoes.IsEmpty()) {
        m_pDescricao->clear();
        m_pDuracao->clear();
    }
    m_bAPreencher = false;
    m_pArvore->setFocus();
    SetModified(true);
}

void CConfigReuniao::OnApagaHora() {
    if (!m_pActual)
        return;
    const QList<QTreeWidgetItem*> seleccao = m_pHoras->selectedItems();
    if (!seleccao.isEmpty()) {
        // The record goes first, because its id is read from the row that is deleted next. The
        // list allows a single selection, so the front row is the whole of it.
        m_Configuracoes.RemoveHora(IdDe(m_pActual), IdDe(seleccao.front()));
        delete seleccao.front();
    }
    SetModified(true);
}

void CConfigReuniao::OnLimpaSeleccao() {
    m_pArvore->clearSelection();
    // Leaving no current item runs MostraItem with null, which empties the boxes. The next OnNovo
    // then makes a configuration instead of a day.
    m_pArvore->setCurrentItem(nullptr);
    m_pArvore->viewport()->update();
}

// Returning true keeps the key from the tree or the list; all other events go on to the base
// class.
bool CConfigReuniao::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_pArvore && tecla == Qt::Key_Delete) {
            OnApagaItem();
            return true;
        }
        // Esc in the tree clears its selection and goes no further: the sheet stays open.
        if (watched == m_pArvore && tecla == Qt::Key_Escape) {
            OnLimpaSeleccao();
            return true;
        }
        if (watched == m_pHoras && tecla == Qt::Key_Delete) {
            OnApagaHora();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
