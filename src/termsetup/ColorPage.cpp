/*
 * Builds one button and one sample per colour from the Cores table, whose member pointers also
 * read and write the term's colours. OnInitDialog copies the colours into m_Cores, OnCor changes a
 * copy and its sample, and OnApply hands all the copies to the store. The table order must match
 * ECor, because the same index serves the table, the widgets and the copies.
 */
#include "termsetup/ColorPage.h"

#include "controls/CorStatic.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>

namespace {
// One picker shared by all pages, created empty on first use; while it is empty, PedeCor opens the
// Qt dialog.
CColorPage::EscolhaCor& EscolhaCorActual() {
    static CColorPage::EscolhaCor escolha;
    return escolha;
}

struct SCor {
    const char* botao;
    const char* amostra;
    const char* texto;
    OrvoColor (TEpoca::*le)() const;
    void (TEpoca::*escreve)(const OrvoColor&);
};

// In the order of CColorPage::ECor; the names are the controls' ids.
const SCor Cores[CColorPage::NumCores] = {
    {"1042", "1077", "&Horas", &TEpoca::GetCorHoras, &TEpoca::SetCorHoras},
    {"1044", "1078", "&Dias", &TEpoca::GetCorDias, &TEpoca::SetCorDias},
    {"1043", "1076", "&Aulas", &TEpoca::GetCorAulas, &TEpoca::SetCorAulas},
    {"1045", "1080", "&Tempos Vazios", &TEpoca::GetCorTemposVazios, &TEpoca::SetCorTemposVazios},
    {"1046", "1081", "&Não Lectivos", &TEpoca::GetCorTemposNaoLectivos, &TEpoca::SetCorTemposNaoLectivos},
};

bool PedeCor(const QColor& inicial, QColor& escolhida, QWidget* parent) {
    if (EscolhaCorActual())
        return EscolhaCorActual()(inicial, escolhida);
    const QColor cor = QColorDialog::getColor(inicial, parent);
    // QColorDialog returns an invalid colour when the user cancels.
    if (!cor.isValid())
        return false;
    escolhida = cor;
    return true;
}
} // namespace

CColorPage::CColorPage(TabHora* tabHora, QWidget* parent) : QWidget(parent), m_pTabHora(tabHora) {
    setWindowTitle(GetTitulo());
    auto* grelha = new QGridLayout(this);
    for (int i = 0; i < NumCores; ++i) {
        auto* botao = new QPushButton(QString::fromUtf8(Cores[i].texto), this);
        botao->setObjectName(QString::fromLatin1(Cores[i].botao));
        auto* amostra = new CCorStatic(this);
        amostra->setObjectName(QString::fromLatin1(Cores[i].amostra));
        amostra->setFixedSize(60, 22);
        grelha->addWidget(botao, i, 0);
        grelha->addWidget(amostra, i, 1);
        m_Botoes[i] = botao;
        m_Amostras[i] = amostra;
        // The index is captured by value, so each button keeps its own after the loop ends.
        connect(botao, &QPushButton::clicked, this, [this, i] { OnCor(static_cast<ECor>(i)); });
    }
    // The empty row and column after the widgets take up the spare space.
    grelha->setRowStretch(NumCores, 1);
    grelha->setColumnStretch(2, 1);
    // Must come after the loop, as it writes to the samples created there.
    OnInitDialog();
}

void CColorPage::OnInitDialog() {
    m_pEpoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    for (int i = 0; i < NumCores; ++i) {
        // With no open term the copies are 0, and OnApply will refuse to write.
        m_Cores[i] = m_pEpoca ? (m_pEpoca->*Cores[i].le)() : 0;
        m_Amostras[i]->SetCor(m_Cores[i]);
    }
    update();
    SetModified(false);
}

void CColorPage::OnCor(ECor cor) {
    // The dialog starts on black whatever the current colour.
    QColor escolhida;
    // The second test covers a replacement picker that returns true without setting a valid
    // colour.
    if (!PedeCor(QColor(Qt::black), escolhida, this) || !escolhida.isValid())
        return;
    m_Cores[cor] = MakeOrvoColor(escolhida.red(), escolhida.green(), escolhida.blue());
    m_Amostras[cor]->SetCor(m_Cores[cor]);
    SetModified(true);
    update();
}

bool CColorPage::OnApply() {
    if (!m_bModificada || !m_pEpoca || !m_pTabHora)
        return false;
    const std::array<OrvoColor, NumCores> cores = m_Cores;
    // All five colours go in, changed or not. If saving fails the page stays modified, so Apply
    // can be tried again.
    if (!m_pTabHora->GravaCoresEpoca([&cores](TEpoca& epoca) {
            for (size_t i = 0; i < cores.size(); ++i) {
                const auto escreve = Cores[i].escreve;
                (epoca.*escreve)(cores[i]);
            }
        }))
        return false;
    SetModified(false);
    return true;
}

void CColorPage::SetEscolhaCor(EscolhaCor escolha) {
    EscolhaCorActual() = std::move(escolha);
}

// The signal goes out on every call, even when the state is the same as before.
void CColorPage::SetModified(bool estado) {
    m_bModificada = estado;
    emit modificada(estado);
}
