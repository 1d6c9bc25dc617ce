#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class TEpoca;

// The values of a stored row that a term's load cannot hold, judged from the row's own values (as
// the database gives them, before any conversion), so that the load and the read of another
// database's terms leave out the same rows. A check answers the defect in the system's words, as
// in "divisão inválida (0.5)", or an empty text when the value can stand.
//
// A week of the term holds Numero_Dias x Numero_Horas time units; nothing counted in time units
// may go beyond it, so that no count of lessons or time units overflows or goes below 0.
class CRegrasCarga {
public:
    // Time units per hour: above 0 and no more than the week holds.
    static QString DefeitoTemposHora(const TEpoca& epoca);
    // The same rule for a value of a term of that many days and time slots a day.
    static bool IsTemposHoraValido(double tempos, int dias, int horas);
    // The most time units per hour that the rule lets a term of that many days and slots have.
    static double MaxTemposHora(int dias, int horas);
    // An assignment row: a whole division number; a whole lesson count from 0 to the week's time
    // units; weekly hours of 0 or more whose time units fit in the week (with the term's valid
    // time units per hour).
    static QString DefeitoAtribuicao(const QVariant& divisao, const QVariant& numAulas,
                                     const QVariant& horasMax, const TEpoca& epoca);
    // A lesson duration: a whole number of time units from 0 to the hours of a day.
    static QString DefeitoDuracao(const QVariant& duracao, const TEpoca& epoca);

    // The values a user gives an assignment (the editor's pane and dialogs, the form of a class's
    // subjects), judged so that the rows written from them load back as they were given: at least
    // one lesson and no more than the week's time units; weekly hours above 0 whose time units fit
    // in the week; no lesson, as the durations are written, longer than a day. The first value
    // refused, in that order, or Nenhum.
    enum class ECampo { Nenhum, NumAulas, Horas, Duracao };
    static ECampo CampoRecusado(long long numAulas, double horas, const std::vector<unsigned>& duracoes,
                                const TEpoca& epoca);
    // The same with the durations a change of the hours or of the number of lessons gives
    // (DuracoesAulas).
    static ECampo CampoRecusado(long long numAulas, double horas, const TEpoca& epoca);
    // Whether every lesson, as its duration is written, fits in a day.
    static bool DuracoesCabem(const std::vector<unsigned>& duracoes, const TEpoca& epoca);
    // A lesson's day or hour: a whole number (one with a fraction would be read as another hour).
    static bool IsInteiro(const QVariant& valor);
    // A value as the messages show it: numbers without exponent, texts as they stand.
    static QString Texto(const QVariant& valor);
};
