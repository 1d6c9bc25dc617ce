/*
 * Builds a page of check boxes and radio pairs from a table of options, each entry carrying the
 * getter and setter of one term value. The constructor only makes the controls; OnInitDialog fills
 * them from the term and remembers what was shown. OnApply compares the controls with that memory
 * and writes the result through the term's save.
 */
#include "termsetup/PaginaOpcoes.h"

#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CPaginaOpcoes::CPaginaOpcoes(TabHora* tabHora, const QString& titulo, std::vector<SOpcao> opcoes,
                             int idLegenda, std::vector<int> subOpcoes, QWidget* parent)
    : CPaginaDesig(tabHora, titulo, parent), m_Opcoes(std::move(opcoes)), m_nLegenda(idLegenda),
      m_SubOpcoes(std::move(subOpcoes)) {
    auto* grupo = new QGroupBox(QStringLiteral("Visualização de"), this);
    auto* caixa = new QVBoxLayout(grupo);
    for (const SOpcao& o : m_Opcoes) {
        if (o.idSegundo == 0) {
            auto* c = new QCheckBox(QString::fromUtf8(o.texto), grupo);
            // The option's number becomes the object name, which is how GetBotao finds the control
            // later.
            c->setObjectName(QString::number(o.id));
            caixa->addWidget(c);
            // The legend's box goes through OnLegenda, which also marks the page changed.
            connect(c, &QCheckBox::toggled, this, [this, id = o.id] {
                if (id == m_nLegenda)
                    OnLegenda();
                else
                    SetModificado(true);
            });
            continue;
        }
        // All pairs share one parent widget, so each needs its own group: without it, ticking a
        // button in one pair would untick the other pairs.
        auto* par = new QButtonGroup(grupo);
        auto* linha = new QHBoxLayout;
        linha->setContentsMargins(16, 0, 0, 0);
        for (const auto& [id, texto] : {std::pair{o.id, o.texto}, std::pair{o.idSegundo, o.textoSegundo}}) {
            auto* r = new QRadioButton(QString::fromUtf8(texto), grupo);
            r->setObjectName(QString::number(id));
            par->addButton(r);
            linha->addWidget(r);
        }
        linha->addStretch();
        caixa->addLayout(linha);
        // A change of choice signals twice, once for the button going off and once for the one
        // going on; only the latter counts.
        connect(par, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool ligado) {
            if (ligado)
                SetModificado(true);
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    m_pCorpo = layout;
}

QAbstractButton* CPaginaOpcoes::GetBotao(int id) const {
    return findChild<QAbstractButton*>(QString::number(id));
}

void CPaginaOpcoes::OnInitDialog() {
    CPaginaDesig::OnInitDialog();
    const TEpoca* epoca = GetEpoca();
    SetAPreencher(true);
    for (const SOpcao& o : m_Opcoes) {
        // Any value other than 0 shows as on; without a term everything shows as off.
        const bool valor = epoca && (epoca->*o.le)() != 0;
        if (o.idSegundo == 0) {
            GetBotao(o.id)->setChecked(valor);
        } else {
            // An exclusive group ignores the unticking of its ticked button, so it is the call
            // with true that moves the choice, whichever of the two it is.
            GetBotao(o.idSegundo)->setChecked(valor);
            GetBotao(o.id)->setChecked(!valor);
        }
    }
    m_Mostrados.clear();
    for (const SOpcao& o : m_Opcoes)
        m_Mostrados.push_back(Ligada(o));
    LeExtra();
    // Called directly because a box that already had the right state sends no signal. It must run
    // before the filling flag is cleared, or its mark would count as an edit.
    OnLegenda();
    SetAPreencher(false);
    SetModificado(false);
}

void CPaginaOpcoes::OnLegenda() {
    const QAbstractButton* legenda = GetBotao(m_nLegenda);
    const bool ligada = legenda && legenda->isChecked();
    for (int id : m_SubOpcoes)
        if (QAbstractButton* b = GetBotao(id))
            b->setEnabled(ligada);
    SetModificado(true);
}

void CPaginaOpcoes::Escreve(TEpoca& epoca, const std::vector<int>& valores) const {
    for (size_t i = 0; i < m_Opcoes.size(); ++i)
        (epoca.*m_Opcoes[i].escreve)(valores[i]);
}

bool CPaginaOpcoes::Ligada(const SOpcao& opcao) const {
    return GetBotao(opcao.idSegundo ? opcao.idSegundo : opcao.id)->isChecked();
}

bool CPaginaOpcoes::OnApply() {
    const TEpoca* epoca = GetEpoca();
    if (!IsModified() || !epoca || !GetTabHora())
        return true;
    // An option the user left as shown keeps the term's value as it is (a stored 2 or -1 shows
    // ticked, and is not rewritten as 1).
    std::vector<int> novos;
    // A stored 2 left ticked stays 2; unticked it becomes 0, and ticked again after that save it
    // becomes 1.
    for (size_t i = 0; i < m_Opcoes.size(); ++i) {
        const SOpcao& o = m_Opcoes[i];
        const bool ligada = Ligada(o);
        novos.push_back(i < m_Mostrados.size() && ligada == m_Mostrados[i] ? (epoca->*o.le)()
                        : ligada                                           ? 1
                                                                           : 0);
    }
    // When the save is refused the page stays marked changed, so the next apply tries again.
    if (!GetTabHora()->GravaEpocaActual([&](TEpoca& e) {
            Escreve(e, novos);
            EscreveExtra(e);
        }))
        return false;
    // What was just written becomes the state that the next apply compares with.
    for (size_t i = 0; i < m_Opcoes.size() && i < m_Mostrados.size(); ++i)
        m_Mostrados[i] = Ligada(m_Opcoes[i]);
    SetModificado(false);
    return true;
}
