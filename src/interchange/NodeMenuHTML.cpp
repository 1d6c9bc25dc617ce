/*
 * Builds the menu entry of one entity and, along with it, the list of timetable pages that the
 * entry links to. The base class keeps the weeks in order and does the writing, while the derived
 * classes supply the label, the timetable's look-up and the parts of the file name. Page and link
 * take their name from the same step, so that the two agree.
 */
#include "interchange/NodeMenuHTML.h"

#include "db/DbUtil.h"
#include "interchange/PaginaSite.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TemHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

// AddSolucao calls no virtual method, so it may run before the derived part is built.
NodeMenuHTML::NodeMenuHTML(CSolucaoHorario* solucao) {
    AddSolucao(solucao);
}

void NodeMenuHTML::AddSolucao(CSolucaoHorario* solucao) {
    if (!solucao || std::find(m_Solucoes.begin(), m_Solucoes.end(), solucao) != m_Solucoes.end())
        return;
    // With weeks 1 and 3 held, week 2 stops at 3 and goes in before it; a week that precedes none
    // gets end() and is appended.
    const auto depois = std::find_if(m_Solucoes.begin(), m_Solucoes.end(),
                                     [&](const CSolucaoHorario* s) { return solucao->IsEpocaAnterior(s); });
    m_Solucoes.insert(depois, solucao);
}

QString NodeMenuHTML::LinhaEntrada(const QString& id, const QString& nome) const {
    return CPaginaSite::Entrada(id, nome, true);
}

void NodeMenuHTML::Write(SMenuHTML& menu, const QString& id, double inicio, int total) const {
    if (m_Solucoes.empty())
        return;
    menu.html += LinhaEntrada(id, GetNome());
    // The block starts folded; the menu page's show() finds it by this id, which the opening line
    // carries too.
    menu.html += QStringLiteral("<div id='%1' style='display:none'>\n<ul>\n").arg(id);
    const int semanas = static_cast<int>(m_Solucoes.size());
    for (int w = 0; w < semanas; ++w) {
        const CSolucaoHorario* solucao = m_Solucoes[static_cast<size_t>(w)];
        TemHorario* horario = FindHorario(*solucao);
        const TEpoca* epoca = solucao->GetEpoca();
        // w still advances past a week left out, so later progress doesn't shift; if all are left
        // out, the label stays over an empty list.
        if (!horario || !epoca)
            continue;
        const CDateTime& data = epoca->GetData_Inicio();
        const QString nome = MakeValidFileName(PadraoPagina().arg(GetIdentificador(), epoca->GetSigla(),
                                                                  data.Format(QStringLiteral("%d_%m_%Y"))));
        // An inicio of 0.5 with 2 weeks and a total of 4 gives the second week 100 * (0.5 + 1/8) =
        // 62.5, cut to 62, plus 1: 63. The clamp keeps an inicio of 1 at 100 instead of 101.
        const int progresso =
            1 + static_cast<int>(100.0 * (inicio + static_cast<double>(w) / (semanas * total)));
        menu.paginas.push_back({horario, nome, std::clamp(progresso, 1, 100)});
        menu.html += QStringLiteral("<li><a href='%1' target='main'>%2_%3</a></li>\n")
                         .arg(CPaginaSite::Href(nome), TemHorario::Html(epoca->GetSigla()),
                              TemHorario::Html(data.Format(QStringLiteral("%d-%m-%Y"))));
    }
    // The last tag closes the item that LinhaEntrada left open.
    menu.html += QStringLiteral("</ul>\n</div>\n</li>\n");
}

// ---- Teachers -----------------------------------------------------------------------------

NodeDocente::NodeDocente(Professor* professor, CSolucaoHorario* solucao)
    : NodeMenuHTML(solucao), m_pProfessor(professor) {}

QString NodeDocente::GetNome() const {
    return m_pProfessor ? m_pProfessor->GetNome() : QString();
}

TemHorario* NodeDocente::FindHorario(const CSolucaoHorario& solucao) const {
    return m_pProfessor ? solucao.FindProfessorHorario(m_pProfessor->GetNumero()) : nullptr;
}

QString NodeDocente::PadraoPagina() const {
    return QStringLiteral("docente_%1_%2_%3.html");
}

QString NodeDocente::GetIdentificador() const {
    return m_pProfessor ? m_pProfessor->GetCodigo() : QString();
}

// ---- Rooms --------------------------------------------------------------------------------

NodeSala::NodeSala(Sala* sala, CSolucaoHorario* solucao) : NodeMenuHTML(solucao), m_pSala(sala) {}

QString NodeSala::GetNome() const {
    return m_pSala ? m_pSala->GetSigla() : QString();
}

// Unlike a teacher's, a look-up without a room still runs, with an empty sigla.
TemHorario* NodeSala::FindHorario(const CSolucaoHorario& solucao) const {
    return solucao.FindSalaHorario(GetNome());
}

QString NodeSala::PadraoPagina() const {
    return QStringLiteral("sala_%1_%2_%3.html");
}

QString NodeSala::GetIdentificador() const {
    return GetNome();
}

// ---- Classes ------------------------------------------------------------------------------

NodeTurma::NodeTurma(Turma* turma, CSolucaoHorario* solucao) : NodeMenuHTML(solucao), m_pTurma(turma) {}

QString NodeTurma::GetNome() const {
    return m_pTurma ? m_pTurma->GetSigla() : QString();
}

QString NodeTurma::LinhaEntrada(const QString& id, const QString& nome) const {
    return CPaginaSite::Entrada(id, nome, false);
}

TemHorario* NodeTurma::FindHorario(const CSolucaoHorario& solucao) const {
    return solucao.FindTurmaHorario(GetNome());
}

QString NodeTurma::PadraoPagina() const {
    return QStringLiteral("turma_%1_%2_%3.html");
}

QString NodeTurma::GetIdentificador() const {
    return GetNome();
}
