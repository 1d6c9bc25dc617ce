#pragma once

#include "model/Palette.h"
#include "platform/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

// One term, or one calendar week of a term (IDPai names the term), as a row of Epocas with its
// day, hour and extra-hour names and its teaching-hour flags. The data store fills it through
// the setters when it loads the term.
class TEpoca {
public:
    TEpoca() = default;

// Get<Name>() / Set<Name>(value) for one column of Epocas.
#define ORVO_EPOCA_FIELD(Type, Name, Init)                                                                   \
public:                                                                                                      \
    Type Get##Name() const {                                                                                 \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void Set##Name(const Type& v) {                                                                          \
        m_##Name = v;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##Name = Init;

    ORVO_EPOCA_FIELD(int, NumEpoca, 0)
    ORVO_EPOCA_FIELD(QString, Sigla, QString())
    ORVO_EPOCA_FIELD(CDateTime, Data_Inicio, CDateTime::Null())
    ORVO_EPOCA_FIELD(int, IDPai, 0)
    ORVO_EPOCA_FIELD(int, Numero_Dias, 0)
    ORVO_EPOCA_FIELD(int, Numero_Horas, 0)
    ORVO_EPOCA_FIELD(double, Tempos_Hora, 1.0)
    ORVO_EPOCA_FIELD(int, Inicio_Noite, 0)
    ORVO_EPOCA_FIELD(double, Creditos_Noite, 0.0)
    ORVO_EPOCA_FIELD(QString, Titulo, QString())
    ORVO_EPOCA_FIELD(QString, SubTitulo, QString())
    ORVO_EPOCA_FIELD(int, Inicio_Almoco, 0)
    ORVO_EPOCA_FIELD(int, Fim_Almoco, 0)
    ORVO_EPOCA_FIELD(int, Duracao_Almoco, 0)
    // Switches: true when not 0.
    ORVO_EPOCA_FIELD(int, Legenda_Turmas, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Sigla_Disciplina, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Nome_Disciplina, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Nome_Docente, 0)
    ORVO_EPOCA_FIELD(int, Leg_Turmas_Codigo_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Legenda_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Leg_Docentes_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Docentes_Igual_Todos, 0)
    ORVO_EPOCA_FIELD(int, Horas_Efectivas, 0)
    ORVO_EPOCA_FIELD(int, Horas_Extraordinarias, 0)
    ORVO_EPOCA_FIELD(int, Contabilizacao_Horas_Extra, 0)
    ORVO_EPOCA_FIELD(int, Grau_Academico, 0)
    ORVO_EPOCA_FIELD(int, Legenda_Salas, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Fixa, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Codigo_Docente, 0)
    ORVO_EPOCA_FIELD(int, Leg_Salas_Nome_Docente, 0)
    ORVO_EPOCA_FIELD(int, Salas_Sigla_Turma, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Turmas, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Docentes, 0)
    ORVO_EPOCA_FIELD(int, Tempos_Nao_Lectivos_Salas, 0)
    // Print colours of the term's row of Cores; white without one.
    ORVO_EPOCA_FIELD(OrvoColor, CorAulas, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorDias, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorHoras, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorTemposVazios, 0xFFFFFF)
    ORVO_EPOCA_FIELD(OrvoColor, CorTemposNaoLectivos, 0xFFFFFF)
#undef ORVO_EPOCA_FIELD

public:
    // A calendar week of a term rather than a term.
    bool IsSemana() const {
        return m_IDPai != 0;
    }

    // Day and hour names, 1-based; the empty text outside them.
    void SetNomesDias(const QStringList& nomes) {
        m_nomesDias = nomes;
    }
    void SetNomesHoras(const QStringList& nomes) {
        m_nomesHoras = nomes;
    }
    QString GetNomeDia(int dia) const;
    QString GetNomeHora(int hora) const;
    const QStringList& GetNomesDias() const {
        return m_nomesDias;
    }
    const QStringList& GetNomesHoras() const {
        return m_nomesHoras;
    }

    // Teaching-hour flags: flag i is hour i + 1.
    void SetHorasMarcadas(const std::vector<bool>& flags) {
        m_horasMarcadas = flags;
    }
    void SetHoraMarcada(int hora, bool lectiva);
    // Whether the hour is a teaching hour; false for 0 and for hours outside 1..Numero_Horas.
    bool IsHoraMarcada(int hora) const;

    // Extra-hour types (support activities): key and name by 0-based position.
    void ClearHorasExtra();
    void AddHoraExtra(int chave, const QString& nome);
    int GetNumHorasExtra() const {
        return static_cast<int>(m_horasExtra.size());
    }
    // -1 outside the range.
    int GetChaveHoraExtraAt(int pos) const;
    QString GetNomeHoraExtraAt(int pos) const;
    // The empty text when no type has that key.
    QString GetNomeHoraExtra(int chave) const;

private:
    struct HoraExtra {
        int chave;
        QString nome;
    };

    QStringList m_nomesDias;
    QStringList m_nomesHoras;
    std::vector<bool> m_horasMarcadas;
    std::vector<HoraExtra> m_horasExtra;
};
