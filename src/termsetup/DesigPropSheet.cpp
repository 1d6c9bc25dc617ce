/*
 * Puts the set-up pages of a term into one tabbed dialog and writes them in tab order. Each page
 * also has a record in m_Paginas at the same index as its tab, holding two closures, to ask for
 * changes and to write, and a flag set once the tab has been current. Every modificada signal
 * refreshes the Aplicar button. Aplica does the writing for both buttons, and accept closes the
 * sheet only when it succeeds.
 */
#include "termsetup/DesigPropSheet.h"

#include "controls/BotoesDialogo.h"
#include "controls/FMEdit.h"
#include "meetingsui/ConfigEmail.h"
#include "meetingsui/ConfigReuniao.h"
#include "model/Epoca.h"
#include "store/TabHora.h"
#include "termsetup/ColorPage.h"
#include "termsetup/ConfigPage.h"
#include "termsetup/DesiHorExt.h"
#include "termsetup/DesiSalas.h"
#include "termsetup/DesiTurmas.h"
#include "termsetup/DesigDias.h"
#include "termsetup/DesigTempos.h"
#include "termsetup/ServicDocPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CDesigPropSheet::CDesigPropSheet(const QString& titulo, QWidget* parent, TabHora* tabHora)
    : QDialog(parent), m_pTabHora(tabHora) {
    setWindowTitle(titulo);
    m_pTabs = new QTabWidget(this);
    // Every page's tab in sight: none hidden behind the tab bar's scroll arrows, whose width the
    // sheet's smallest size then takes.
    m_pTabs->setUsesScrollButtons(false);
    m_pTabs->setElideMode(Qt::ElideNone);
    QDialogButtonBox* botoes = BotoesOkCancelar(this);
    // A button of ApplyRole does not emit accepted, so its click is connected separately and the
    // sheet stays open.
    m_pAplicar = botoes->addButton(QStringLiteral("&Aplicar"), QDialogButtonBox::ApplyRole);
    m_pAplicar->setObjectName(QStringLiteral("12321"));
    connect(botoes, &QDialogButtonBox::accepted, this, &CDesigPropSheet::accept);
    connect(m_pAplicar, &QPushButton::clicked, this, &CDesigPropSheet::Aplica);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(botoes);
    AdicionaPaginas();
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int i) {
        // currentChanged gives -1 when no tab is current, which must not reach the vector.
        if (i >= 0 && static_cast<size_t>(i) < m_Paginas.size())
            m_Paginas[static_cast<size_t>(i)].mostrada = true;
        if (m_pConfig && m_pTabs->widget(i) == m_pConfig)
            ActualizaTemposAlmoco();
    });
    // The first tab became current while the pages were being added, before currentChanged was
    // connected, so its page is marked by hand.
    if (!m_Paginas.empty())
        m_Paginas.front().mostrada = true;
    ActualizaAplicar();
}

// Only the closures know the page's concrete type, so unrelated classes can share m_Paginas; P
// needs IsModified, OnApply and a signal modificada. The record and the tab are both appended
// here, which keeps their indices equal.
template <class P> void CDesigPropSheet::Adiciona(P* pagina, const QString& titulo) {
    m_Paginas.push_back(
        {pagina, [pagina] { return pagina->IsModified(); }, [pagina] { return pagina->OnApply(); }});
    m_pTabs->addTab(pagina, titulo.isEmpty() ? pagina->windowTitle() : titulo);
    connect(pagina, &P::modificada, this, &CDesigPropSheet::ActualizaAplicar);
}

// The order of these calls is both the tab order and the order of writing. Without an open term
// the full set is built; for a week m_pConfig and m_pTempos stay null.
void CDesigPropSheet::AdicionaPaginas() {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    const bool semana = epoca && epoca->IsSemana();
    if (!semana) {
        m_pConfig = new CConfigPage(m_pTabHora, this);
        Adiciona(m_pConfig);
    }
    Adiciona(new CDesiTurmas(m_pTabHora, this));
    Adiciona(new CServicDocPage(m_pTabHora, this));
    Adiciona(new CDesiSalas(m_pTabHora, this));
    if (semana)
        return;
    Adiciona(new CDesigDias(m_pTabHora, this));
    m_pTempos = new CDesigTempos(m_pTabHora, this);
    Adiciona(m_pTempos);
    Adiciona(new CDesiHorExt(m_pTabHora, this));
    Adiciona(new CColorPage(m_pTabHora, this), CColorPage::GetTitulo());
    Adiciona(new CConfigReuniao(m_pTabHora, this), CConfigReuniao::GetTitulo());
    Adiciona(new CConfigEmail(m_pTabHora, this), CConfigEmail::GetTitulo());
}

QWidget* CDesigPropSheet::GetPagina(const QString& titulo) const {
    for (int i = 0; i < m_pTabs->count(); ++i)
        if (m_pTabs->tabText(i) == titulo)
            return m_pTabs->widget(i);
    return nullptr;
}

// Changing the tab emits currentChanged, so a page brought up this way counts as shown and can be
// written.
bool CDesigPropSheet::MostraPagina(const QString& titulo) {
    QWidget* pagina = GetPagina(titulo);
    if (pagina)
        m_pTabs->setCurrentWidget(pagina);
    return pagina != nullptr;
}

void CDesigPropSheet::ActualizaAplicar() {
    bool alguma = false;
    for (const SPagina& p : m_Paginas)
        alguma = alguma || p.modificada();
    m_pAplicar->setEnabled(alguma);
}

void CDesigPropSheet::ActualizaTemposAlmoco() {
    if (m_pConfig && m_pTempos)
        m_pConfig->ActualizaTempos(m_pTempos->GetNomes(), m_pTempos->GetMarcas());
}

// Stops at the first page that fails, and pages before it stay written. If pages 0, 1 and 4 are
// due and 4 fails, 0 and 1 are stored, tab 4 comes to the front and the result is false. With
// nothing to write the result is true.
bool CDesigPropSheet::Aplica() {
    // A box holding a text that is not a number, on whatever page, is refused there before any
    // page writes.
    if (!FMEdit::VerificaNumeros(this))
        return false;
    // The lunch is checked against the slots the term will have once "Tempos" is written.
    ActualizaTemposAlmoco();
    for (size_t i = 0; i < m_Paginas.size(); ++i) {
        SPagina& p = m_Paginas[i];
        // A page never shown writes nothing.
        if (!p.mostrada || !p.modificada())
            continue;
        if (!p.aplica()) {
            m_pTabs->setCurrentIndex(static_cast<int>(i));
            ActualizaAplicar();
            return false;
        }
        m_bGravada = true;
    }
    ActualizaAplicar();
    return true;
}

void CDesigPropSheet::accept() {
    if (Aplica())
        QDialog::accept();
}

// The Escape key arrives here too, so a caller learns of pages already written however the sheet
// is left.
void CDesigPropSheet::reject() {
    if (m_bGravada)
        QDialog::accept();
    else
        QDialog::reject();
}
