// Merge of another term into the open one: the compatibility of the two grids, the extra-hour
// names, the snapshots of what the open term held before, and the time conflicts between its old
// lessons and the merged ones.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <optional>

namespace {

struct LinhaConflito {
    QString entidade;
    int dia = 0;
    int hora = 0;
    QString turma, disciplina, tipoAula;
    int turno = 0;
};

} // namespace

bool TabHora::ComparaHorasEpocas(int indiceOrigem, int indiceDestino) {
    try {
        const auto le = [this](int indice) {
            std::vector<std::pair<int, int>> horas;
            CADORecordset rs(BD());
            rs.Open(QStringLiteral("SELECT Hora, TipoHora FROM Horas WHERE NumEpoca=? ORDER BY Hora"),
                    {indice});
            while (!rs.IsEof()) {
                int h = 0, t = 0;
                rs.GetFieldValueInt(QStringLiteral("Hora"), h);
                rs.GetFieldValueInt(QStringLiteral("TipoHora"), t);
                horas.emplace_back(h, t);
                rs.MoveNext();
            }
            return horas;
        };
        return le(indiceOrigem) == le(indiceDestino);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
}

bool TabHora::JuntaEpoca(int origem, int destino) {
    struct Grelha {
        int dias = 0, horas = 0, indiceHoras = 0;
        double tempos = 0;
    };
    try {
        const auto le = [this](int numEpoca) {
            Grelha g;
            CADORecordset rs(BD());
            rs.Open(QStringLiteral(
                        "SELECT Numero_Dias, Numero_Horas, Tempos_Hora, IndiceTabNomeHoras FROM Epocas "
                        "WHERE NumEpoca=?"),
                    {numEpoca});
            if (!rs.IsBof()) {
                rs.GetFieldValueInt(QStringLiteral("Numero_Dias"), g.dias);
                rs.GetFieldValueInt(QStringLiteral("Numero_Horas"), g.horas);
                rs.GetFieldValueDouble(QStringLiteral("Tempos_Hora"), g.tempos);
                rs.GetFieldValueInt(QStringLiteral("IndiceTabNomeHoras"), g.indiceHoras);
            }
            return g;
        };
        const Grelha s = le(origem);
        const Grelha d = le(destino);
        if (s.dias != d.dias || s.horas != d.horas || s.tempos != d.tempos)
            return false;
        return ComparaHorasEpocas(s.indiceHoras, d.indiceHoras);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
}

bool TabHora::JuntaHorasExtra(int origem, std::vector<BugData>& erros) {
    if (!m_pEpoca)
        return false;
    const int destino = m_pEpoca->GetIndiceTabNomeHorasExtra();
    std::vector<BugData> novos;
    try {
        CADOTransaction transaccao(BD());
        CADORecordset ep(BD());
        ep.Open(QStringLiteral("SELECT IndiceTabNomeHorasExtra FROM Epocas WHERE NumEpoca=?"), {origem});
        if (ep.IsBof())
            return true;
        int indiceOrigem = 0;
        ep.GetFieldValueInt(QStringLiteral("IndiceTabNomeHorasExtra"), indiceOrigem);
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT NumHoraExtra, NomeHoraExtra FROM HorasExtra WHERE NumEpoca=? ORDER BY "
                               "NumHoraExtra"),
                {indiceOrigem});
        while (!rs.IsEof()) {
            int numero = 0;
            QString nome;
            rs.GetFieldValueInt(QStringLiteral("NumHoraExtra"), numero);
            rs.GetFieldValueString(QStringLiteral("NomeHoraExtra"), nome);
            rs.MoveNext();
            CADORecordset d(BD());
            d.Open(QStringLiteral("SELECT NomeHoraExtra FROM HorasExtra WHERE NumEpoca=? AND NumHoraExtra=?"),
                   {destino, numero});
            if (d.IsBof()) {
                ExecutaSQL(QStringLiteral(
                               "INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomeHoraExtra) VALUES (?, "
                               "?, ?)"),
                           {destino, numero, nome});
                continue;
            }
            QString anterior;
            d.GetFieldValueString(QStringLiteral("NomeHoraExtra"), anterior);
            if (anterior == nome)
                continue;
            novos.push_back({QStringLiteral("Hora Extra:"),
                             QStringLiteral("Anterior: %1; Nova: %2").arg(anterior, nome), 0});
            ExecutaSQL(
                QStringLiteral("UPDATE HorasExtra SET NomeHoraExtra=? WHERE NumEpoca=? AND NumHoraExtra=?"),
                {nome, destino, numero});
        }
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    erros.insert(erros.end(), novos.begin(), novos.end());
    CarregaDiasHoras(m_pEpoca);
    return true;
}

// Snapshots ---------------------------------------------------------------------------------------

void TabHora::CriaInstantaneosJuncao(int destino) {
    ApagaInstantaneosJuncao();
    // Temporary tables of the connection: nothing of them reaches the file.
    ExecutaSQL(
        QStringLiteral("CREATE TEMP TABLE AtribuicaoDisciplinasTmp AS SELECT NumEpoca, Turma, Disciplina, "
                       "TipoAula, NumDivisao, NomeTurno FROM AtribuicaoDisciplinas WHERE NumEpoca=?"),
        {destino});
    ExecutaSQL(QStringLiteral(
                   "CREATE TEMP TABLE AtribuicaoDocentesTmp AS SELECT NumEpoca, NumDoc, Turma, Disciplina, "
                   "TipoAula, Turno FROM AtribuicaoDocentes WHERE NumEpoca=?"),
               {destino});
    ExecutaSQL(QStringLiteral(
                   "CREATE TEMP TABLE AulasTmp AS SELECT NumEpoca, Turma, Disciplina, TipoAula, NumTurno, "
                   "Sala FROM Aulas WHERE NumEpoca=?"),
               {destino});
}

void TabHora::ApagaInstantaneosJuncao() {
    for (const char* t :
         {"AtribuicaoDisciplinasTmp", "AtribuicaoDocentesTmp", "AulasTmp", "AulasDocentesTmp"})
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(t)));
}

// Time conflicts ----------------------------------------------------------------------------------

template <class Antiga, class Texto>
void TabHora::VerificaConflitos(const QString& consulta, Antiga&& antiga, Texto&& texto,
                                std::vector<BugData>& erros) {
    std::vector<LinhaConflito> linhas;
    {
        CADORecordset rs(BD());
        rs.Open(consulta, {NumeroEpocaActual()});
        while (!rs.IsEof()) {
            LinhaConflito l;
            rs.GetFieldValueString(0, l.entidade);
            rs.GetFieldValueInt(1, l.dia);
            rs.GetFieldValueInt(2, l.hora);
            rs.GetFieldValueString(3, l.turma);
            rs.GetFieldValueString(4, l.disciplina);
            rs.GetFieldValueString(5, l.tipoAula);
            rs.GetFieldValueInt(6, l.turno);
            linhas.push_back(l);
            rs.MoveNext();
        }
    }
    size_t i = 0;
    while (i < linhas.size()) {
        const LinhaConflito& primeira = linhas[i];
        bool temAntiga = false;
        bool temNova = false;
        QString ultimaChave;
        bool ultimaAntiga = false;
        size_t j = i;
        for (; j < linhas.size() && linhas[j].entidade == primeira.entidade &&
               linhas[j].dia == primeira.dia && linhas[j].hora == primeira.hora;
             ++j) {
            const LinhaConflito& l = linhas[j];
            const QString chave = l.turma + QLatin1Char('\x1f') + l.disciplina + QLatin1Char('\x1f') +
                                  l.tipoAula + QLatin1Char('\x1f') + QString::number(l.turno);
            if (chave != ultimaChave) {
                ultimaChave = chave;
                ultimaAntiga = antiga(l.entidade, l.turma, l.disciplina, l.tipoAula, l.turno);
            }
            (ultimaAntiga ? temAntiga : temNova) = true;
        }
        if (temAntiga && temNova) {
            std::optional<BugData> linha =
                texto(primeira.entidade, m_pEpoca ? m_pEpoca->GetNomeDia(primeira.dia) : QString(),
                      m_pEpoca ? m_pEpoca->GetNomeHora(primeira.hora) : QString());
            if (linha) {
                linha->marca = 1;
                erros.push_back(*linha);
            }
        }
        i = j;
    }
}

bool TabHora::AtribuicaoAntiga(const QString& turma, const QString& disciplina, const QString& tipoAula,
                               int turno) {
    return HaLinhas(
        QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinasTmp WHERE NumEpoca=? AND Turma=? AND "
                       "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
        {NumeroEpocaActual(), turma, disciplina, tipoAula, turno});
}

void TabHora::VerificarHorarioTurmas(std::vector<BugData>& erros) {
    try {
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.Turma, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM Aulas a "
                "WHERE a.NumEpoca=? AND (SELECT COUNT(*) FROM Aulas b WHERE b.NumEpoca=a.NumEpoca AND "
                "b.Dia=a.Dia AND b.Hora=a.Hora AND b.Turma=a.Turma)>1 ORDER BY a.Turma, a.Dia, a.Hora"),
            [this](const QString&, const QString& t, const QString& d, const QString& ta, int n) {
                return AtribuicaoAntiga(t, d, ta, n);
            },
            [](const QString& turma, const QString& dia, const QString& hora) {
                return std::optional<BugData>(
                    BugData{QStringLiteral("Turma: %1").arg(turma),
                            QStringLiteral(
                                "Tem aulas em simultâneo em duas ou mais disciplinas no dia: %1 à hora: %2")
                                .arg(dia, hora),
                            1});
            },
            erros);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioTurmas(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}

void TabHora::VerificarHorarioSalas(std::vector<BugData>& erros) {
    try {
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.Sala, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM Aulas a "
                "WHERE a.NumEpoca=? AND a.Sala IS NOT NULL AND a.Sala<>'' AND (SELECT COUNT(*) FROM Aulas b "
                "WHERE b.NumEpoca=a.NumEpoca AND b.Dia=a.Dia AND b.Hora=a.Hora AND b.Sala=a.Sala)>1 "
                "ORDER BY a.Sala, a.Dia, a.Hora"),
            [this](const QString&, const QString& t, const QString& d, const QString& ta, int n) {
                return AtribuicaoAntiga(t, d, ta, n);
            },
            [](const QString& sala, const QString& dia, const QString& hora) {
                return std::optional<BugData>(BugData{
                    QStringLiteral("Sala: %1").arg(sala),
                    QStringLiteral(
                        "Está ocupada em simultâneo em duas ou mais disciplinas no dia: %1 à hora: %2")
                        .arg(dia, hora),
                    1});
            },
            erros);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioSalas(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}

void TabHora::VerificarHorarioDocentes(std::vector<BugData>& erros) {
    try {
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.AulasDocentesTmp"));
        ExecutaSQL(
            QStringLiteral(
                "CREATE TEMP TABLE AulasDocentesTmp AS SELECT Aulas.NumEpoca AS NumEpoca, "
                "AtribuicaoDocentes.NumDoc AS NumDoc, Aulas.Turma AS Turma, Aulas.Disciplina AS "
                "Disciplina, Aulas.TipoAula AS TipoAula, Aulas.NumTurno AS NumTurno, Aulas.Dia AS Dia, "
                "Aulas.Hora AS Hora FROM Aulas, AtribuicaoDocentes WHERE "
                "Aulas.NumTurno=AtribuicaoDocentes.Turno AND Aulas.TipoAula=AtribuicaoDocentes.TipoAula "
                "AND Aulas.Disciplina=AtribuicaoDocentes.Disciplina AND "
                "Aulas.Turma=AtribuicaoDocentes.Turma AND Aulas.NumEpoca=AtribuicaoDocentes.NumEpoca AND "
                "Aulas.NumEpoca=?"),
            {NumeroEpocaActual()});
        VerificaConflitos(
            QStringLiteral(
                "SELECT a.NumDoc, a.Dia, a.Hora, a.Turma, a.Disciplina, a.TipoAula, a.NumTurno FROM "
                "AulasDocentesTmp a WHERE a.NumEpoca=? AND (SELECT COUNT(*) FROM AulasDocentesTmp b WHERE "
                "b.NumDoc=a.NumDoc AND b.Dia=a.Dia AND b.Hora=a.Hora)>1 ORDER BY a.NumDoc, a.Dia, a.Hora"),
            [this](const QString& doc, const QString& t, const QString& d, const QString& ta, int n) {
                return HaLinhas(
                    QStringLiteral("SELECT Disciplina FROM AtribuicaoDocentesTmp WHERE NumEpoca=? AND "
                                   "NumDoc=? AND Turma=? AND Disciplina=? AND TipoAula=? AND Turno=?"),
                    {NumeroEpocaActual(), doc.toInt(), t, d, ta, n});
            },
            [this](const QString& doc, const QString& dia, const QString& hora) -> std::optional<BugData> {
                CADORecordset rs(BD());
                rs.Open(QStringLiteral("SELECT Codigo, Nome FROM Docentes WHERE Numero=?"), {doc.toInt()});
                if (rs.IsBof())
                    return std::nullopt;
                QString codigo, nome;
                rs.GetFieldValueString(QStringLiteral("Codigo"), codigo);
                rs.GetFieldValueString(QStringLiteral("Nome"), nome);
                return BugData{
                    QStringLiteral("Docente: %1").arg(codigo),
                    QStringLiteral("Docente: %1 lecciona em simultâneo em duas ou mais disciplinas no dia: "
                                   "%2 à hora: %3")
                        .arg(nome, dia, hora),
                    1};
            },
            erros);
        ExecutaSQL(QStringLiteral("DROP TABLE IF EXISTS temp.AulasDocentesTmp"));
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "TabHoraria::VerificarHorarioDocentes(): %s",
                        e.GetErrorMessage().toUtf8().constData());
    }
}
