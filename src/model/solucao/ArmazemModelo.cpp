/*
 * Gives the answers that hold when no derived store overrides them: lookups find nothing, savers
 * report that nothing was written, and a writing operation simply runs its steps. RecusaSoLeitura
 * is the exception, as it checks the connection before a write.
 */
#include "model/solucao/ArmazemModelo.h"

#include "db/ADODatabase.h"
#include "platform/MessageHandler.h"

ArmazemModelo::ArmazemModelo() = default;
ArmazemModelo::~ArmazemModelo() = default;

bool ArmazemModelo::RecusaSoLeitura(const QString& prefixo) const {
    // Said before anything is tried: the write would otherwise fail half-way in the engine's words.
    if (m_pDatabase && m_pDatabase->IsWritable())
        return false;
    // Having no database counts as a refusal too, with the general text; only a writable one
    // passes without a message.
    ShowErrorBox(prefixo,
                 m_pDatabase ? m_pDatabase->TextoSoLeitura()
                             : QStringLiteral("A base de dados está aberta só para leitura."),
                 QString());
    return true;
}

Turma* ArmazemModelo::GetTurma(const QString&) const {
    return nullptr;
}
Disciplina* ArmazemModelo::GetDisciplina(const QString&) const {
    return nullptr;
}
Professor* ArmazemModelo::GetProfessor(int) const {
    return nullptr;
}
CCurso* ArmazemModelo::GetCurso(int) const {
    return nullptr;
}
void ArmazemModelo::GetCursoTurma(const QString&, int& codigoCurso, int& anoCurso) const {
    codigoCurso = 0;
    anoCurso = 0;
}
bool ArmazemModelo::GravaHorarioTurma(TurmaHorario*, const TEpoca*) {
    return false;
}
bool ArmazemModelo::GravaHorarioProfessor(ProfessorHorario*, const TEpoca*) {
    return false;
}
bool ArmazemModelo::GravaHorarioSala(SalaHorario*, const TEpoca*) {
    return false;
}
bool ArmazemModelo::ExecutaGravacao(const std::function<bool()>& passos) {
    // Without a transaction, what the steps did before answering false is not undone.
    return passos();
}
