#pragma once

// Cost terms, cell functions and placement tests over a candidate timetable
// of the search. Every term takes the candidate and a module index: an index
// of a position asks for the one-module form (the change of the count that
// the module causes: with it minus without it), any other value for the
// whole form. The one-module forms take the module out of the candidate and
// put it back, so the candidate is the same when they return.

#include "model/solucao/NumCriterios.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CHorarioModulos;

// What the day terms of a class or teacher count from the day's lessons alone (bit h: a lesson at
// hour h), per possible day: the gaps of the morning and of the afternoon (hours not yet checked
// against the entity's prohibited hours), the lunch time missing and, per entity kind (0 class,
// 1 teacher), the run excess and shortfall. Counted once per run for a day shape of at most
// MaxHoras hours; a candidate whose shape or limits differ counts as before.
struct STabelaDias {
    static constexpr int MaxHoras = 16;
    struct SEntrada {
        std::uint32_t lacunasManha = 0;
        std::uint32_t lacunasTarde = 0;
        std::int16_t almoco = 0;
        std::int16_t excesso[2] = {0, 0};
        std::int16_t defeito[2] = {0, 0};
        // The gaps of both parts and the lessons (hours in the entry).
        std::uint8_t furos = 0;
        std::uint8_t aulas = 0;
    };
    int horas = 0;
    std::uint64_t marcadas = 0;
    int inicioAlmoco = 0;
    int fimAlmoco = 0;
    int duracaoAlmoco = 0;
    int limiteMax[2] = {0, 0};
    int limiteMin[2] = {0, 0};
    // Entry of the day's lessons bits: bits >> 1.
    std::vector<SEntrada> entradas;
};

// The table for the candidate's day shape and run limits; null when its days are longer than
// STabelaDias::MaxHoras or it keeps no day masks.
std::unique_ptr<STabelaDias> CriaTabelaDias(const CHorarioModulos& c);

// ---- Cell functions (day and hour 1-based; class and teacher indices into
// the solution's lists).
int NumAulasTurma(const CHorarioModulos& c, int dia, int hora, int turma);
int NumAulasDocente(const CHorarioModulos& c, int dia, int hora, int docente);
bool TemAulaTurma(const CHorarioModulos& c, int dia, int hora, int n, int turma);
bool TemAulaDocente(const CHorarioModulos& c, int dia, int hora, int docente);
bool IsProibidaTurma(const CHorarioModulos& c, int dia, int hora, int turma);
bool IsProibidaDocente(const CHorarioModulos& c, int dia, int hora, int docente);
// The next run of lessons from hora; hora is left just before the hour that ended it.
int CountBlocoTurma(const CHorarioModulos& c, int dia, int& hora, int turma);
int CountBlocoDocente(const CHorarioModulos& c, int dia, int& hora, int docente);

// ---- Per entity and day.
int CountFurosTurmaDia(const CHorarioModulos& c, int turma, int dia, bool manha);
int CountFurosDocenteDia(const CHorarioModulos& c, int docente, int dia, bool manha);
// Lunch time missing, with the hours of an optional block [bh, bh + bl - 1] taken.
int FaltaAlmocoTurmaDia(const CHorarioModulos& c, int turma, int dia, int bh, int bl);
int FaltaAlmocoDocenteDia(const CHorarioModulos& c, int docente, int dia, int bh, int bl);
int ExcessoHorasDiaTurma(const CHorarioModulos& c, int dia, int turma);
int ExcessoHorasDiaDocente(const CHorarioModulos& c, int dia, int docente);
int ExcessoSeguidasTurma(const CHorarioModulos& c, int dia, int turma);
int ExcessoSeguidasDocente(const CHorarioModulos& c, int dia, int docente);
int DefeitoSeguidasTurma(const CHorarioModulos& c, int dia, int turma);
int DefeitoSeguidasDocente(const CHorarioModulos& c, int dia, int docente);
int EscolhaLivreTurma(const CHorarioModulos& c, int nivel, int turma);
int EscolhaLivreDocente(const CHorarioModulos& c, int nivel, int docente);
int EscolhaLivreDisc(const CHorarioModulos& c, int nivel, int turma);
int ProibidasTurma(const CHorarioModulos& c, int turma);
int ProibidasDocente(const CHorarioModulos& c, int docente);
int ProibidasDisc(const CHorarioModulos& c, int turma);
int CountSobrepostasTurma(const CHorarioModulos& c, int turma);
int CountSobrepostasDocente(const CHorarioModulos& c, int docente);
int TemAulasDocenteDia(const CHorarioModulos& c, int docente, int dia);
int MesmaDiscDiaPosicao(const CHorarioModulos& c, int p, bool total);
int DistanciaOpcao(const CHorarioModulos& c, int m);

// ---- Terms (the choice-level terms take the level 1..3 first).
int CustoTurmaFuros(CHorarioModulos& c, int m);
int CustoDocFuros(CHorarioModulos& c, int m);
int CustoTurmaAlmoco(CHorarioModulos& c, int m);
int CustoDocAlmoco(CHorarioModulos& c, int m);
int CustoTurmaMaxAulasDia(CHorarioModulos& c, int m);
int CustoDocMaxAulasDia(CHorarioModulos& c, int m);
int CustoTurmaMaxAulasSeguidas(CHorarioModulos& c, int m);
int CustoDocMaxAulasSeguidas(CHorarioModulos& c, int m);
int CustoTurmaMinAulasSeguidas(CHorarioModulos& c, int m);
int CustoDocMinAulasSeguidas(CHorarioModulos& c, int m);
int CustoTurmaTemposProib(CHorarioModulos& c, int m);
int CustoDocTemposProib(CHorarioModulos& c, int m);
int CustoDiscTemposProib(CHorarioModulos& c, int m);
int CustoTurmaAulasSobrepostas(CHorarioModulos& c, int m);
int CustoDocAulasSobrepostas(CHorarioModulos& c, int m);
int CustoTurmaHorasEscolha(CHorarioModulos& c, int nivel, int m);
int CustoDocHorasEscolha(CHorarioModulos& c, int nivel, int m);
int CustoDiscHorasEscolha(CHorarioModulos& c, int nivel, int m);
int CustoDocDiasAulas(CHorarioModulos& c, int m);
int CustoDiscAulasMesmaDisc(CHorarioModulos& c, int m);
int CustoTurmaDiscOpcao(CHorarioModulos& c, int m);
int CustoTurmaAulasSemSala(CHorarioModulos& c, int m);
int CustoAulasPorColocar(CHorarioModulos& c, int m);
int CustoDiscEspacoAulas(CHorarioModulos& c, int m);

// The one-module form of every criterion with a weight (the choice levels negated, criterion 31
// left at 0), as the terms above give them one by one; the module is taken out once for all.
void CustosModulo(CHorarioModulos& c, int m, std::array<int, NumCriteriosCusto>& valores);

// ---- Placement tests of the hard criteria: the candidate as it is, with
// module m's block put at (d, h) in thought; nothing is moved.
int ExcessoHorasDiaTurmaEm(const CHorarioModulos& c, int d, int h, int m);
int ExcessoHorasDiaDocenteEm(const CHorarioModulos& c, int d, int h, int m);
int ExcessoSeguidasTurmaEm(const CHorarioModulos& c, int d, int h, int m);
int ExcessoSeguidasDocenteEm(const CHorarioModulos& c, int d, int h, int m);
bool SobrepostaTurmaEm(const CHorarioModulos& c, int d, int h, int n, int m);
bool SobrepostaDocenteEm(const CHorarioModulos& c, int d, int h, int m);
// Every cell of the block is tested.
bool ProibidaTurmaEm(const CHorarioModulos& c, int d, int h, int m);
bool ProibidaDocenteEm(const CHorarioModulos& c, int d, int h, int m);
// What the tests read of module m's classes (teachers) on one day, kept by a caller that tries the
// module's blocks of that day while nothing moves (a best-point search): the union of their
// prohibited hours and, per entity, the hours that do not end a run of lessons. Each part is read on
// the first test of the day that needs it.
struct SEntidadesDia {
    static constexpr int MaxEntidades = 8;
    bool proibidasTentadas = false;
    bool seguidasTentadas = false;
    // The union answers for every block inside the week.
    bool proibidasLidas = false;
    std::uint64_t proibidas = 0;
    // Per entity the hours (bit h) that do not end a run, unmarked hours and lessons, and the most
    // marked lessons of one entity; the run limit in time units (0: none).
    bool seguidasLidas = false;
    int numEntidades = 0;
    int maxAulas = 0;
    int limiteSeguidas = 0;
    std::uint64_t seguem[MaxEntidades] = {};

    // Another day: nothing read yet.
    void Esquece() { proibidasTentadas = seguidasTentadas = proibidasLidas = seguidasLidas = false; }

    // For a block of the given hours (bit h) and duration inside the week, once the day is read:
    // whether it meets a prohibited hour, when the union answers (else -1).
    int ProibidaNoBloco(std::uint64_t bloco) const {
        return proibidasLidas ? ((bloco & proibidas) != 0 ? 1 : 0) : -1;
    }
    // Whether no run of lessons of an entity can pass the limit with the block in: each entity's
    // marked lessons and the block stay within it.
    bool SemExcessoSeguidas(int duracao) const {
        return seguidasLidas && maxAulas + duracao <= limiteSeguidas;
    }
};
bool ProibidaTurmaEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia);
bool ProibidaDocenteEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia);
int ExcessoSeguidasTurmaEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia);
int ExcessoSeguidasDocenteEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia);
int FaltaAlmocoTurmaEm(const CHorarioModulos& c, int d, int h, int m);
int FaltaAlmocoDocenteEm(const CHorarioModulos& c, int d, int h, int m);
int EspacamentoEm(const CHorarioModulos& c, int m, int d, int h);
int AproximacaoEm(const CHorarioModulos& c, int m, int d, int h);
