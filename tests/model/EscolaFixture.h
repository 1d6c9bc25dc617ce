/*
 * Builds the school that the model tests share. The records (classes, subjects, teachers, rooms)
 * are owned by the fixture, while the timetables made over them are handed to the solution, and
 * the Add helpers return plain pointers to use in the test. A usual test adds a class, adds
 * assignments to it, then places lessons with Coloca, which keeps the grids of class, assignment
 * and room in step. The solution points to the store and the timetables to the records, so it has
 * to be destroyed before them.
 */
#pragma once

#include "model/Aula.h"
#include "model/Categ.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"

#include <initializer_list>
#include <memory>
#include <vector>

// A small school in memory: one term of `dias` days and `horas` time units a
// day, and helpers that add classes, subjects, teachers, rooms and
// assignments to one solution, the way the term loader does. The store is a bare
// ArmazemModelo unless a higher layer's test gives its own.
template <class Armazem = ArmazemModelo> class EscolaT {
public:
    // Every hour of the day starts as a teaching hour; a test that wants a break clears it
    // afterwards. The term is complete and set in the store before the solution is built on that
    // store.
    explicit EscolaT(int dias = 5, int horas = 10, double temposHora = 1.0) : dias(dias), horas(horas) {
        epoca.SetNumEpoca(1);
        epoca.SetNumero_Dias(dias);
        epoca.SetNumero_Horas(horas);
        epoca.SetTempos_Hora(temposHora);
        epoca.SetInicio_Noite(-1);
        epoca.SetCreditos_Noite(1.0);
        for (int h = 1; h <= horas; ++h)
            epoca.SetHoraMarcada(h, true);
        tab.SetEpoca(&epoca);
        solucao = std::make_unique<CSolucaoHorario>(&tab);
    }
    // The solution goes first, while the records its timetables point to are still alive.
    ~EscolaT() { solucao.reset(); }

    // The record is held through a unique_ptr, so its address stays good when the vector grows and
    // the timetable can keep pointing to it.
    TurmaHorario* AddTurma(const QString& sigla) {
        turmas.push_back(std::make_unique<Turma>(sigla, sigla, nullptr, nullptr));
        auto* horario = new TurmaHorario(solucao.get(), turmas.back().get(), dias, horas);
        solucao->AddTurma(horario);
        return horario;
    }

    // Returns the subject already made under this short name, so classes that study the same
    // subject share one record. The name is used only when the subject is new; for a known one it
    // is ignored.
    Disciplina* GetDisciplina(const QString& sigla, const QString& nome = QString()) {
        for (auto& d : disciplinas) {
            if (d->GetSigla() == sigla)
                return d.get();
        }
        disciplinas.push_back(std::make_unique<Disciplina>(sigla, nome.isEmpty() ? sigla : nome, 1, 0,
                                                           nullptr, nullptr, nullptr, nullptr, nullptr,
                                                           nullptr, QString()));
        return disciplinas.back().get();
    }

    // Without a code the number serves as one: teacher 7 gets code "7". All teachers share the one
    // category of the fixture.
    ProfessorHorario* AddProfessor(int numero, const QString& nome, const QString& codigo = QString(),
                                   double contratadas = 0.0) {
        professores.push_back(std::make_unique<Professor>(
            numero, codigo.isEmpty() ? QString::number(numero) : codigo, nome, QString(), &categoria,
            contratadas, nullptr, nullptr, 0.0, nullptr, QString()));
        auto* horario = new ProfessorHorario(solucao.get(), professores.back().get(), dias, horas);
        solucao->AddProfessor(horario);
        return horario;
    }

    SalaHorario* AddSala(const QString& sigla, int capacidade = 30) {
        salas.push_back(
            std::make_unique<Sala>(sigla, &tipoSala, capacidade, nullptr, nullptr, QStringLiteral("0")));
        auto* horario = new SalaHorario(solucao.get(), salas.back().get(), dias, horas);
        solucao->AddSala(horario);
        return horario;
    }

    // An assignment of the class with its durations and teachers (each with the share given).
    DiscAtrib* AddDisc(TurmaHorario* turma, const QString& sigla, int tipo = 1, int divisao = 0,
                       int numAulas = 0, double horasMax = 0.0, std::initializer_list<unsigned> duracoes = {},
                       std::initializer_list<ProfessorHorario*> docentes = {}, int percentagem = 100,
                       const QString& nomeTurno = QString()) {
        // The position is the number of assignments the class has before this one joins it, so the
        // first gets 0 and the second 1.
        auto* disc = new DiscAtrib(solucao.get(), GetDisciplina(sigla), nullptr, LessonType(tipo), divisao,
                                   numAulas, horasMax, 20, turma ? turma->GetNumDiscs() : 0, dias, horas,
                                   turma, false, nomeTurno, 0);
        for (unsigned d : duracoes)
            disc->AddDuracao(d);
        if (turma)
            turma->AddDiscAtrib(disc);
        for (ProfessorHorario* p : docentes)
            disc->LigaProfessor(p, percentagem);
        return disc;
    }

    // A lesson placed everywhere it stands: class, assignment (and teachers) and room.
    void Coloca(DiscAtrib* disc, int dia, int hora, int n, SalaHorario* sala = nullptr, bool fixa = false) {
        for (int h = hora; h < hora + n; ++h) {
            disc->GetTurma()->InsertAula(disc, dia, h, sala, fixa);
            disc->InsertAula(disc->GetTurma(), dia, h, sala, fixa);
            if (sala)
                sala->InsertAula(disc->GetTurma(), disc, dia, h);
        }
    }

    int dias;
    int horas;
    TEpoca epoca;
    Armazem tab;
    TSala tipoSala{QStringLiteral("N"), QStringLiteral("Normal")};
    Categ categoria{QStringLiteral("C"), QStringLiteral("Categoria"), 8.0, 22.0};
    // These four vectors own the records; the timetables merely point into them.
    std::vector<std::unique_ptr<Turma>> turmas;
    std::vector<std::unique_ptr<Disciplina>> disciplinas;
    std::vector<std::unique_ptr<Professor>> professores;
    std::vector<std::unique_ptr<Sala>> salas;
    // Declared last so that it is also the first member to be destroyed.
    std::unique_ptr<CSolucaoHorario> solucao;
};

using Escola = EscolaT<>;

// The lessons of an assignment in a grid cell.
inline int AulasDe(const TemHorario* horario, const DiscAtrib* disc, int dia, int hora) {
    const AulaList* aulas = horario->GetAulas(dia, hora);
    int n = 0;
    if (aulas) {
        for (const Aula* a : *aulas)
            n += a->GetDiscAtrib() == disc ? 1 : 0;
    }
    return n;
}
