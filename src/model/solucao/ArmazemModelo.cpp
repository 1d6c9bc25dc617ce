#include "model/solucao/ArmazemModelo.h"

ArmazemModelo::ArmazemModelo() = default;
ArmazemModelo::~ArmazemModelo() = default;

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
