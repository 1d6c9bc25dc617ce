#include "store/JanelasDetentoras.h"

#include "platform/MessageHandler.h"
#include "store/CodigoValidacao.h"

#include <algorithm>

namespace {

using R = ReferenciasRegistos;

// The reason a window gives for the records it holds.
QString Motivo(CJanelasDetentoras::Janela janela) {
    return janela == CJanelasDetentoras::Atribuicao ? QStringLiteral("Atribuição aberta.")
                                                    : QStringLiteral("Plano de reuniões aberto.");
}

// Whether the window holds records of the kind against a delete (apagar) or a rename. The
// document's timetables point at every kind of reference record; a rename only changes the
// record they share. A plan names its rooms by sigla and writes them back when it is saved.
bool Detem(CJanelasDetentoras::Janela janela, R::Tipo tipo, bool apagar) {
    if (janela == CJanelasDetentoras::Atribuicao)
        return apagar && tipo != R::Epoca;
    return tipo == R::Sala;
}

} // namespace

CJanelasDetentoras::Registo::Registo(CJanelasDetentoras& janelas, Janela janela, ProcuraProfessor professores)
    : m_pJanelas(&janelas), m_Janela(janela), m_Professores(std::move(professores)) {
    m_pJanelas->m_Registos.push_back(this);
}

CJanelasDetentoras::Registo::~Registo() {
    if (!m_pJanelas)
        return;
    auto& registos = m_pJanelas->m_Registos;
    registos.erase(std::remove(registos.begin(), registos.end(), this), registos.end());
}

CJanelasDetentoras::~CJanelasDetentoras() {
    for (Registo* r : m_Registos)
        r->m_pJanelas = nullptr;
}

bool CJanelasDetentoras::IsAberta(Janela janela) const {
    return std::any_of(m_Registos.begin(), m_Registos.end(),
                       [janela](const Registo* r) { return r->m_Janela == janela; });
}

int CJanelasDetentoras::ValidaApaga(ReferenciasRegistos::Tipo tipo) const {
    return Valida(tipo, true);
}

int CJanelasDetentoras::ValidaRenomeia(ReferenciasRegistos::Tipo tipo) const {
    return Valida(tipo, false);
}

int CJanelasDetentoras::Valida(ReferenciasRegistos::Tipo tipo, bool apagar) const {
    for (const Janela janela : {Atribuicao, PlanoReunioes}) {
        if (IsAberta(janela) && Detem(janela, tipo, apagar)) {
            ShowErrorBox(apagar ? QStringLiteral("Impossivel Apagar. ")
                                : QStringLiteral("Impossivel Gravar. "),
                         Motivo(janela), QString());
            return VALIDACAO_ERRO;
        }
    }
    return VALIDACAO_OK;
}

ProfessorHorario* CJanelasDetentoras::GetProfessorHorario(int numero) const {
    for (const Registo* r : m_Registos)
        if (ProfessorHorario* horario = r->m_Professores ? r->m_Professores(numero) : nullptr)
            return horario;
    return nullptr;
}
