// Term copy: the whole content of one term replaces another's, table by table, each row checked
// against what the target holds; and the copy of one timetable's hour preferences onto others.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/ADOValue.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "model/Dia.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TemHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/EscritoresExportacao.h"
#include "store/ProcuraChave.h"
#include "store/RegrasCarga.h"

#include <QStringList>

#include <functional>
#include <set>
#include <tuple>

namespace {

// One source row, by column name.
using Linha = std::map<QString, QVariant>;

// A subject label of the log lines: "MAT (T)", or "MAT - 2 (T)" for a division of 1 or more.
QString Rotulo(const Linha& l) {
    // The row must hold Disciplina, TipoAula and NumDivisao: at() throws std::out_of_range for an
    // absent column, and that is no CADOException, so the catch blocks of the copy would not stop
    // it. Tables without these three columns must not be labelled through here.
    const QString disc = l.at(QStringLiteral("Disciplina")).toString();
    const QString sufixo = LessonType::FromSigla(l.at(QStringLiteral("TipoAula")).toString()).GetSufixo();
    // Read as the load reads it (a fraction cut off).
    int divisao = 0;
    CADOValue::ToInt(l.at(QStringLiteral("NumDivisao")), divisao);
    if (divisao <= 0)
        return disc + sufixo;
    return QStringLiteral("%1 - %2%3").arg(disc).arg(divisao).arg(sufixo);
}

// The text goes in as an argument of a constant "%s", so a percent sign in a subject or class name
// is printed and not read as a format.
void Regista(const QString& texto) {
    CTrcLogger::Log(3, "%s", texto.toUtf8().constData());
}

// A lesson's day and hour: whole numbers within the term's grid.
bool NaGrelha(const TEpoca& epoca, const QVariant& dia, const QVariant& hora) {
    // IsInteiro is asked before toInt, so a fraction or a text never reaches the range test
    // rounded or turned into 0. Both counts start at 1: in a term of 5 days and 10 hours, day 5
    // hour 10 passes, while day 0, day 6 and hour 11 do not.
    return CRegrasCarga::IsInteiro(dia) && CRegrasCarga::IsInteiro(hora) && dia.toInt() >= 1 &&
           dia.toInt() <= epoca.GetNumero_Dias() && hora.toInt() >= 1 &&
           hora.toInt() <= epoca.GetNumero_Horas();
}

} // namespace

// Works in three stages: refusals and the question, which write nothing; one transaction that
// empties the target, fills it through CopiaTabelasEpoca, drops its unshared names and writes its
// definition; and, after the commit, the update of the term in memory. CopiaTabelasEpoca opens its
// own CADOTransaction on the same connection inside this one, so the class has to accept nesting.
// An early return inside the block leaves without reaching Commit.
void TabHora::CopiaEpoca(int origem, int alvo, const PartesCopia& partes) {
    // The target is emptied before the source is read, so a term copied onto itself would lose its
    // rows.
    if (origem == alvo)
        return;
    TEpoca* s = GetEpoca(origem);
    TEpoca* t = GetEpoca(alvo);
    // GetEpoca answers weeks too; both must be terms of the list.
    const auto naLista = [this](const TEpoca* e) {
        // Compared by address, not by number: the pointer GetEpoca gave must be the very object
        // held in the list.
        for (const auto& x : GetEpocas())
            if (x.get() == e)
                return true;
        return false;
    };
    if (!s || !t || !naLista(s) || !naLista(t)) {
        ShowErrorBox(QStringLiteral("Época desconhecida. "), QStringLiteral("Impossivel copiar."), QString());
        return;
    }
    // Either side being consolidated refuses the copy, the source included, although its rows are
    // only read.
    if (s->IsConsolidada() || t->IsConsolidada()) {
        ShowErrorBox(QStringLiteral("Impossivel copiar. "), QStringLiteral("Época Consolidada."), QString());
        return;
    }
    // After its commit the copy takes the target's definition and names into memory, as the
    // database now holds them; the names' gate would refuse that while an export runs, when the
    // rows are already written. The whole copy asks first.
    if (!EscritoresExportacao::Passa(this, EscritoresExportacao::CopiaEpoca))
        return;
    // Any answer but Yes leaves everything as it was; no row has been touched yet.
    if (AskQuestionBox(
            QStringLiteral("Vai apagar o conteúdo da época %1.\nDeseja Continuar ?").arg(t->GetSigla()),
            QStringLiteral("Copia Época"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    // The current term is never a target. m_pEpoca may be null, and then there is no current term
    // to protect.
    if (m_pEpoca && m_pEpoca->GetNumEpoca() == alvo) {
        ShowMessageBox(QStringLiteral("Impossivel apagar. Época corrente."), QString(), MB_ICONWARNING);
        return;
    }
    try {
        CADOTransaction transaccao(BD());
        if (!ApagaTabelasEpoca(alvo, true))
            return;
        // CopiaTabelasEpoca has already shown its own error when it answers false, so nothing more
        // is said here.
        if (!CopiaTabelasEpoca(origem, alvo, partes))
            return;
        // The target's name tables go where nobody else uses them: from now on it shares the
        // source's.
        const std::pair<const char*, int> indices[] = {{"Dias", t->GetIndiceTabNomeDias()},
                                                       {"Horas", t->GetIndiceTabNomeHoras()},
                                                       {"HorasExtra", t->GetIndiceTabNomeHorasExtra()}};
        // Runs parallel to indices: entry i here is the Epocas column that holds the index of the
        // name table in entry i there. Both lists must keep the same order.
        const char* colunas[] = {"IndiceTabNomeDias", "IndiceTabNomeHoras", "IndiceTabNomeHorasExtra"};
        // This has to come before EscreveDefinicao. The count relies on the target's row still
        // carrying its old indices; once the source's are written there, the old ones could no
        // longer be told as used or free.
        for (int i = 0; i < 3; ++i) {
            CADORecordset rs(BD());
            rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Epocas WHERE [%1]=?")
                        .arg(QLatin1String(colunas[i])),
                    {indices[i].second});
            long n = 0;
            rs.GetFieldValueLong(QStringLiteral("N"), n);
            // One term with this index means the target is its only user. If the target's index is
            // 7 and a second term also has 7, n is 2 and the names stay; this also keeps the
            // source's names when both terms already share them.
            if (n == 1)
                ExecutaSQL(
                    QStringLiteral("DELETE FROM %1 WHERE NumEpoca=?").arg(QLatin1String(indices[i].first)),
                    {indices[i].second});
        }
        // Every definition column, zeros included: the stored row equals the term in memory.
        EscreveDefinicao(*s, alvo, true, {{"Visivel", t->GetVisivel() ? 1 : 0}});
        // Emptying, copying, names and definition become permanent together. An exception before
        // this point goes to the catch, which returns before the term in memory is changed.
        transaccao.Commit();
    } catch (const CADOException& e) {
        ShowErrorBox(QStringLiteral("Tabela: "), QStringLiteral("Epocas"), e.GetErrorMessage());
        return;
    }
    // Memory comes last and in this order: the definition first, then the day and hour names,
    // which are loaded for the indices the target has just taken from the source.
    CopiaDefinicaoMemoria(*s, *t, true);
    CarregaDiasHoras(t);
}

// Every table goes through copia: a source row is read into a Linha, given the target's term
// number, checked and perhaps changed, then inserted. A null database means BD(); null docentes or
// cursos leave the numbers as they are; a null omitidos keeps no list. A non-empty esquemaOrigem
// turns on the checks of a read from another database. The target is not emptied here, so the
// caller does that first. False means the error has been shown.
bool TabHora::CopiaTabelasEpoca(int origem, int alvo, const PartesCopia& partes, CADODatabase* dbOrigem,
                                CADODatabase* dbAlvo, const std::map<int, int>* docentes,
                                const std::map<int, int>* cursos, const QString& esquemaOrigem,
                                std::vector<BugData>* omitidos, const TEpoca* epocaAlvo) {
    CADODatabase* de = dbOrigem ? dbOrigem : BD();
    CADODatabase* para = dbAlvo ? dbAlvo : BD();
    // A caller may hand in the target term itself; otherwise it is looked up by number. From here
    // on its grid, its name in the listed lines and the final clean-up all depend on it.
    if (!epocaAlvo)
        epocaAlvo = GetEpoca(alvo);
    if (!epocaAlvo) {
        // Nothing can be checked against a term the store does not know.
        ShowErrorBox(QStringLiteral("Época desconhecida. "), QStringLiteral("Impossivel copiar."), QString());
        // Leaves before the transaction is opened, so nothing is written.
        return false;
    }
    // A zero entry switches a part off. The tables copied below without asking this are copied
    // whatever the user chose.
    const auto parte = [&](int i) { return partes[static_cast<size_t>(i)] != 0; };
    // Asks the target's connection, the same one that writes. Rows inserted earlier in this run
    // are therefore seen before the commit, and the checks on assignments depend on that.
    const auto existe = [&](const QString& sql, const QVariantList& v) { return HaLinhas(sql, v, para); };
    const QString sqlAtribuicao =
        QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND "
                       "Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");
    // The name of the division column is a parameter because the lessons keep it in NumTurno while
    // the other tables checked here keep it in NumDivisao.
    const auto temAtribuicao = [&](const Linha& l, const char* divisao) {
        return existe(sqlAtribuicao, {alvo, l.at(QStringLiteral("Turma")), l.at(QStringLiteral("Disciplina")),
                                      l.at(QStringLiteral("TipoAula")), l.at(QString::fromLatin1(divisao))});
    };
    // A class counts as defined in the target when at least one subject is assigned to it there.
    const auto temTurma = [&](const Linha& l) {
        return existe(QStringLiteral("SELECT Turma FROM AtribuicaoDisciplinas WHERE NumEpoca=? AND Turma=?"),
                      {alvo, l.at(QStringLiteral("Turma"))});
    };
    // Rooms are looked up without a term number, since Salas is not kept per term.
    const auto temSala = [&](const Linha& l) {
        return existe(QStringLiteral("SELECT Sigla FROM Salas WHERE Sigla=?"),
                      {l.at(QStringLiteral("Sala"))});
    };
    // Rows of another database left out or changed for want of a counterpart here: one line per
    // table, column and value.
    std::set<std::tuple<QString, QString, QString>> listados;
    // The set's insert answers false for a triple it already holds. If teacher 12 has no
    // counterpart and appears in 30 rows of AulasApoio, one line is listed; the same teacher in
    // ServicoDocente gives a second line, as the table is part of the key.
    const auto lista = [&](const QString& tabela, const QString& coluna, const QString& valor,
                           const QString& texto) {
        // Without a list to fill, the first test ends it and nothing is remembered either.
        if (!omitidos || !listados.insert({tabela, coluna, valor}).second)
            return;
        omitidos->push_back({QStringLiteral("Época %1: %2").arg(epocaAlvo->GetSigla(), tabela), texto, 0});
    };
    // A row of another database that the load would refuse: one line each.
    const auto recusa = [&](const char* tabela, const QString& texto) {
        // The text serves as the value in the key, with no column, so two rows are listed
        // separately only when their texts differ. The false returned next lets a row check end
        // with a plain return of this call.
        lista(QLatin1String(tabela), QString(), texto, texto + QStringLiteral(": não copiada"));
        return false;
    };
    // A named source schema is what marks a read; the checks against this database's records and
    // the load's rules run only then.
    const bool leitura = !esquemaOrigem.isEmpty();
    // A read takes this database's spelling of the class, subject and room a row names. A row whose
    // class or subject did not arrive here is left out, and so is one keyed by a room that did not;
    // a room the row only names is cleared (a lesson stays, without its room, as the load keeps it).
    const auto chaveLocal = [&](const QString& registo, const QString& valor) {
        // Generic on purpose: the same lambda gives the key of a class, a subject or a room to
        // ProcuraChave.
        const auto chave = [](const auto& r) { return r.GetSigla(); };
        if (registo == QLatin1String("Turma")) {
            const Turma* t = ProcuraChave(GetTurmas(), chave, valor);
            return t ? t->GetSigla() : QString();
        }
        if (registo == QLatin1String("Disciplina")) {
            const Disciplina* d = ProcuraChave(GetDisciplinas(), chave, valor);
            return d ? d->GetSigla() : QString();
        }
        // Whatever is neither Turma nor Disciplina is looked up as a room, so a new kind of
        // reference needs its own branch above.
        const Sala* s = ProcuraChave(GetSalas(), chave, valor);
        return s ? s->GetSigla() : QString();
    };
    const auto chegou = [&](const STableDef& def, Linha& l) {
        // Column name first, kind of record second. Several columns can name the same kind, such
        // as Sala and SalaPreferencial, and one list serves all tables.
        static const std::pair<const char*, const char*> referencias[] = {{"Turma", "Turma"},
                                                                          {"SiglaTurma", "Turma"},
                                                                          {"Disciplina", "Disciplina"},
                                                                          {"Sala", "Sala"},
                                                                          {"SalaPreferencial", "Sala"}};
        for (const auto& [nome, tipo] : referencias) {
            const QString coluna = QLatin1String(nome);
            const QString registo = QLatin1String(tipo);
            const auto it = l.find(coluna);
            // A column the table does not have is passed over, and so is an empty value, which
            // names nothing and needs no counterpart.
            if (it == l.end() || it->second.toString().isEmpty())
                continue;
            const QString valor = it->second.toString();
            const QString local = chaveLocal(registo, valor);
            // Null, not merely empty, is the sign of no counterpart, as chaveLocal returns a
            // default QString for it.
            if (!local.isNull()) {
                // Replaced in the row itself, so the later checks on assignments and rooms
                // compare, and the insert writes, this database's spelling.
                it->second = local;
                continue;
            }
            // The table's key decides. A key column cannot be blanked without changing which row
            // it is, so the whole row is dropped; a column outside the key is cleared further down
            // and the row goes on.
            if (def.key.contains(coluna)) {
                lista(def.name, coluna, valor,
                      QStringLiteral("%1 %2 sem correspondência: não copiado").arg(registo, valor));
                return false;
            }
            it->second = QString();
            lista(def.name, coluna, valor,
                  QStringLiteral("Sala %1 sem correspondência: copiado sem sala").arg(valor));
        }
        return true;
    };
    // A teacher column mapped: false when the row must be left out. A teacher the map does not
    // hold is never copied under the other database's number: the row is left out, or, where
    // zero means nobody (class directors and secretaries), the column becomes 0.
    const auto mapeia = [&](const char* tabela, Linha& l, const char* coluna, bool zeraSemMapa) {
        // No map means the teacher numbers already belong to the target database, and they are
        // copied unchanged.
        if (!docentes)
            return true;
        const QString c = QString::fromLatin1(coluna);
        const int numero = l[c].toInt();
        // Zero is nobody in these columns, so it stays without a lookup and without a line in the
        // list. Where zeraSemMapa is false, 0 is looked up like any other number.
        if (zeraSemMapa && numero == 0)
            return true;
        const auto it = docentes->find(numero);
        if (it != docentes->end()) {
            // With a map that takes 12 to 40, a row of teacher 12 is written for teacher 40.
            l[c] = it->second;
            return true;
        }
        if (zeraSemMapa) {
            l[c] = 0;
            // numero still holds the number from the source, so the line names the teacher as the
            // other database knows it.
            lista(QLatin1String(tabela), c, QString::number(numero),
                  QStringLiteral("%1 %2 sem correspondência: substituído por 0").arg(c).arg(numero));
            return true;
        }
        lista(QLatin1String(tabela), c, QString::number(numero),
              QStringLiteral("Docente nº %1 sem correspondência: não copiado").arg(numero));
        return false;
    };
    // Builds the row check for tables whose teacher is in NumDoc. tabela is captured by value
    // because it is a parameter that ends with this call; the rest are locals of the method, which
    // outlive the copy.
    const auto mapeiaDocente = [&](const char* tabela) {
        return [&, tabela](Linha& l) { return mapeia(tabela, l, "NumDoc", false); };
    };

    // Copies table's rows of the source term; porLinha decides (and may change the row).
    const auto copia = [&](const char* tabela, const QString& ordem,
                           const std::function<bool(Linha&)>& porLinha) {
        // A name the schema does not know copies nothing and raises no error.
        const STableDef* def = CDatabaseSchema::FindTable(QString::fromLatin1(tabela));
        if (!def)
            return;
        QStringList colunas;
        for (const SColumnDef& c : def->columns)
            colunas << NomeSql(QLatin1String(c.name));
        // Column names and values are both taken in the order of def->columns, so the nth
        // placeholder always receives the nth column.
        const QString insere =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(def->name, colunas.join(QStringLiteral(", ")), SqlPlaceholders(colunas.size()));
        // Source and target may be the same table of the same database. The condition on the
        // source's number keeps the rows just written under the target's number out of this read.
        CADORecordset rs(de);
        rs.Open(QStringLiteral("SELECT * FROM %1%2 WHERE NumEpoca=?%3")
                    .arg(esquemaOrigem.isEmpty() ? QString() : esquemaOrigem + QLatin1Char('.'), def->name,
                         ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem),
                {origem});
        while (!rs.IsEof()) {
            Linha l;
            for (const SColumnDef& c : def->columns) {
                QVariant v;
                rs.GetFieldValue(QLatin1String(c.name), v);
                l[QLatin1String(c.name)] = v;
            }
            // Moves on as soon as the row is in l. The two continue statements below would
            // otherwise come back to the same row for ever.
            rs.MoveNext();
            // Set before the checks, so the row they see, and the one inserted, already belongs to
            // the target term.
            l[QStringLiteral("NumEpoca")] = alvo;
            // References are put into local spelling before porLinha runs, because its lookups in
            // the target compare against that spelling.
            if (leitura && !chegou(*def, l))
                continue;
            // An empty function, made from nullptr, accepts every row.
            if (porLinha && !porLinha(l))
                continue;
            QVariantList valores;
            for (const SColumnDef& c : def->columns)
                valores << l[QLatin1String(c.name)];
            ExecutaSQL(insere, valores, para);
        }
    };
    // Steps 6 and 13: the rows of one missing assignment are checked and logged once per run.
    const auto porAtribuicao = [&](const QString& mensagem) {
        // Shared pointers let the returned lambda change what it remembers although its call is
        // const, and keep that memory common to any copies std::function makes. Each call of
        // porAtribuicao starts with its own pair, so the tables do not mix.
        auto turmaLargada = std::make_shared<QString>();
        auto chaveLargada = std::make_shared<QString>();
        return [=, &temAtribuicao](Linha& l) {
            const QString turma = l.at(QStringLiteral("Turma")).toString();
            // Subject, division and lesson type in one string: MAT, 2 and T give "MAT2T". The
            // class is compared separately.
            const QString chave = l.at(QStringLiteral("Disciplina")).toString() +
                                  QString::number(l.at(QStringLiteral("NumDivisao")).toInt()) +
                                  l.at(QStringLiteral("TipoAula")).toString();
            // Only the last refused assignment is remembered, so equal ones must come one after
            // another to be skipped together; ProibicaoDisciplinas is read in order for this.
            // Twenty consecutive rows of MAT2T in one class cost one query and one log line. The
            // null test covers the start, when nothing has been refused.
            if (!turmaLargada->isNull() && turma == *turmaLargada && chave == *chaveLargada)
                return false;
            if (temAtribuicao(l, "NumDivisao"))
                return true;
            *turmaLargada = turma;
            *chaveLargada = chave;
            Regista(QStringLiteral("Tabhora::CopiaTabelasEpoca(): Disciplina: %1 da turma: %2. %3")
                        .arg(Rotulo(l), turma, mensagem));
            return false;
        };
    };

    try {
        // One transaction on the target covers all tables and the clean-up at the end.
        CADOTransaction transaccao(para);
        // Goes first and is copied whatever parts were chosen: the lessons, captions, durations
        // and prohibitions below are accepted only if their assignment, or their class, is found
        // in this table for the target term.
        copia("AtribuicaoDisciplinas", QString(), [&](Linha& l) {
            if (leitura) {
                // An empty answer means the load would accept the row. The check is made against
                // the target term, where the row will live.
                const QString defeito = CRegrasCarga::DefeitoAtribuicao(
                    l[QStringLiteral("NumDivisao")], l[QStringLiteral("NumAulas")],
                    l[QStringLiteral("HorasMax")], *epocaAlvo);
                if (!defeito.isEmpty())
                    return recusa("AtribuicaoDisciplinas",
                                  QStringLiteral("Disciplina %1 da turma %2 com %3")
                                      .arg(Rotulo(l), l[QStringLiteral("Turma")].toString(), defeito));
            }
            // A division without a name is called by its number (what GetNomeTurno answers for this
            // row), read from the row itself: the source may be another database.
            const int divisao = l[QStringLiteral("NumDivisao")].toInt();
            // A division 2 with no name gets the name "2"; division 0 keeps its empty name.
            if (l[QStringLiteral("NomeTurno")].toString().isEmpty() && divisao > 0)
                l[QStringLiteral("NomeTurno")] = QString::number(divisao);
            return true;
        });
        if (parte(PARTE_DOCENTES))
            copia("AtribuicaoDocentes", QString(), mapeiaDocente("AtribuicaoDocentes"));
        if (parte(PARTE_AULAS))
            copia("Aulas", QString(), [&](Linha& l) {
                // The grid is the target's: a lesson on day 6 from another database is listed and
                // left out if the target has 5 days.
                if (leitura && !NaGrelha(*epocaAlvo, l[QStringLiteral("Dia")], l[QStringLiteral("Hora")]))
                    return recusa("Aulas",
                                  QStringLiteral("Aula fora da grelha horária: %1, %2, dia %3, hora %4")
                                      .arg(l[QStringLiteral("Turma")].toString(),
                                           l[QStringLiteral("Disciplina")].toString(),
                                           CRegrasCarga::Texto(l[QStringLiteral("Dia")]),
                                           CRegrasCarga::Texto(l[QStringLiteral("Hora")])));
                // A lesson whose assignment is not in the target is left out without a log line,
                // unlike the prohibitions and captions.
                return temAtribuicao(l, "NumTurno");
            });
        if (parte(PARTE_PREF_DISCIPLINAS))
            copia("AulasApoio", QString(), mapeiaDocente("AulasApoio"));
        if (parte(PARTE_DOCENTES))
            copia("ObservacoesDocente", QString(), mapeiaDocente("ObservacoesDocente"));
        if (parte(PARTE_PREF_DISCIPLINAS))
            copia(
                "ProibicaoDisciplinas", QStringLiteral("Turma, Disciplina, TipoAula, NumDivisao"),
                porAtribuicao(QStringLiteral("Proibições de disciplina não definida na época de destino.")));
        if (parte(PARTE_PREF_DOCENTES))
            copia("ProibicaoDocentes", QString(), mapeiaDocente("ProibicaoDocentes"));
        if (parte(PARTE_PREF_TURMAS))
            copia("ProibicaoTurmas", QString(), [&](Linha& l) {
                // Tested against the assignments copied above, not against the list of classes: a
                // class with no subject in the target term brings no prohibited hours.
                if (temTurma(l))
                    return true;
                Regista(QStringLiteral(
                            "Tabhora::CopiaTabelasEpoca(): Horas Proibidas da Turma: %1 não está definida "
                            "na época de destino.")
                            .arg(l[QStringLiteral("Turma")].toString()));
                return false;
            });
        if (parte(PARTE_PREF_SALAS))
            copia("ProibicaoSalas", QString(), temSala);
        copia("LegendaTurmas", QString(), [&](Linha& l) {
            if (temTurma(l))
                return true;
            Regista(QStringLiteral(
                        "Tabhora::CopiaTabelasEpoca(): Turma: %1. Legenda de turma não definida na época "
                        "de destino.")
                        .arg(l[QStringLiteral("Turma")].toString()));
            return false;
        });
        copia("LegendaDisciplinas", QString(), [&](Linha& l) {
            if (temAtribuicao(l, "NumDivisao"))
                return true;
            Regista(QStringLiteral(
                        "Tabhora::CopiaTabelasEpoca(): Disciplina: %1 da turma: %2. Legenda de disciplina "
                        "não definida na época de destino.")
                        .arg(Rotulo(l), l[QStringLiteral("Turma")].toString()));
            return false;
        });
        if (parte(PARTE_GRUPOS))
            copia("AgrupamentoDisciplinas", QString(), [&](Linha& l) {
                // Each division may be in one group of the term. The query also sees the rows this
                // same copy has inserted, so of two source rows for the same division only the
                // first to be read is written and the other is logged.
                CADORecordset rs(para);
                rs.Open(QStringLiteral(
                            "SELECT NomeGrupo FROM AgrupamentoDisciplinas WHERE NumEpoca=? AND Turma=? AND "
                            "Disciplina=? AND TipoAula=? AND NumDivisao=?"),
                        {alvo, l[QStringLiteral("Turma")], l[QStringLiteral("Disciplina")],
                         l[QStringLiteral("TipoAula")], l[QStringLiteral("NumDivisao")]});
                // Straight after Open, standing before the first row means there are no rows, so
                // the division is still free.
                if (rs.IsBof())
                    return true;
                QString grupo;
                rs.GetFieldValueString(QStringLiteral("NomeGrupo"), grupo);
                Regista(
                    QStringLiteral("TabHora::CopiaTabelasEpoca(): Tabela AgrupamentoDisciplinas. Já existe a "
                                   "disciplina %1 no grupo %2 na época de destino.")
                        .arg(Rotulo(l), grupo));
                return false;
            });
        // porDisciplina is made once, in the capture, and lives as long as the lambda. Built
        // inside the body, it would forget the last refused assignment at every row.
        copia("DuracaoAulas", QString(),
              [&, porDisciplina = porAtribuicao(QStringLiteral(
                      "Duração de aulas de disciplina não definida na época de destino."))](Linha& l) {
                  // On a read the duration is judged first, so a row with a defect is listed and
                  // never reaches the assignment check.
                  const QString defeito =
                      leitura ? CRegrasCarga::DefeitoDuracao(l[QStringLiteral("DuracaoAula")], *epocaAlvo)
                              : QString();
                  if (!defeito.isEmpty())
                      return recusa("DuracaoAulas",
                                    QStringLiteral("Aula %1 da disciplina %2 da turma %3 com %4")
                                        .arg(l[QStringLiteral("NumAula")].toString(), Rotulo(l),
                                             l[QStringLiteral("Turma")].toString(), defeito));
                  return porDisciplina(l);
              });
        if (parte(PARTE_ESPACAMENTOS))
            copia("EspacamentoDisciplinasEx", QString(), nullptr);
        if (parte(PARTE_PLANOS))
            copia("PlanoCursos", QString(), [&](Linha& l) {
                // Without a map the course codes already belong to the target database and stay.
                if (!cursos)
                    return true;
                const int codigo = l[QStringLiteral("CodigoCurso")].toInt();
                const auto it = cursos->find(codigo);
                // A course the map does not hold drops the row, since its code could belong to
                // another course here. With a map that takes 3 to 8, code 3 is written as 8 and an
                // unmapped 5 is listed once.
                if (it == cursos->end()) {
                    lista(QStringLiteral("PlanoCursos"), QStringLiteral("CodigoCurso"),
                          QString::number(codigo),
                          QStringLiteral("Curso nº %1 sem correspondência: não copiado").arg(codigo));
                    return false;
                }
                l[QStringLiteral("CodigoCurso")] = it->second;
                return true;
            });
        if (parte(PARTE_DOCENTES))
            copia("ServicoDocente", QString(), mapeiaDocente("ServicoDocente"));
        copia("ParametrosOptimizacao", QString(), nullptr);
        copia("Cores", QString(), nullptr);
        if (parte(PARTE_AULAS))
            copia("LegendaSalas", QString(), temSala);
        if (parte(PARTE_DOCENTES))
            copia("DirectorTurma", QString(), [&](Linha& l) {
                // The answers are ignored because with zeraSemMapa mapeia always returns true: the
                // row stays, with 0 in whichever of the three columns has no counterpart.
                mapeia("DirectorTurma", l, "NumDoc", true);
                mapeia("DirectorTurma", l, "1Sec", true);
                mapeia("DirectorTurma", l, "2Sec", true);
                return true;
            });
        if (parte(PARTE_REUNIOES)) {
            for (const char* tabela : {"ReuniaoDias", "ReuniaoHoras", "Reunioes"}) {
                // Meeting rows the target still has are kept whole and not merged with the
                // source's. The test is made for each table on its own, so one may be copied while
                // another is left alone.
                if (!existe(
                        QStringLiteral("SELECT NumEpoca FROM %1 WHERE NumEpoca=?").arg(QLatin1String(tabela)),
                        {alvo}))
                    copia(tabela, QString(), nullptr);
            }
        }
        // Last, once every table is filled, so that it reaches the rows just copied, and before
        // the commit, so that rows of inactive records are never stored for good.
        LimpaEntidadesInactivas(epocaAlvo, para);
        transaccao.Commit();
    } catch (const CADOException& e) {
        // Shown here and turned into false: the caller must not report it again and must not
        // commit what it has pending.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

// Goes through the teachers, classes, subjects and rooms in memory and, for each one not active in
// the term, removes its rows of that term or blanks its name in them. Only the database given is
// changed, not the objects in memory. A record that is not in those lists is not looked at.
void TabHora::LimpaEntidadesInactivas(const TEpoca* epoca, CADODatabase* db) {
    const int n = epoca->GetNumEpoca();
    // Table and column names cannot be bound, so they go into the text; they come from the
    // literals below. The brackets allow names that start with a digit. The key itself is bound.
    const auto apaga = [&](const char* tabela, const char* coluna, const QVariant& chave) {
        ExecutaSQL(QStringLiteral("DELETE FROM %1 WHERE NumEpoca=? AND [%2]=?")
                       .arg(QLatin1String(tabela), QLatin1String(coluna)),
                   {n, chave}, db);
    };
    for (const auto& p : GetProfessores()) {
        if (!p || p->IsActiveInEpoca(epoca))
            continue;
        const int num = p->GetNumero();
        apaga("AtribuicaoDocentes", "NumDoc", num);
        apaga("AulasApoio", "NumDoc", num);
        // The whole row goes when the inactive teacher is in any one of the three posts, even if
        // the other two are held by active teachers.
        ExecutaSQL(QStringLiteral(
                       "DELETE FROM DirectorTurma WHERE NumEpoca=? AND ([NumDoc]=? OR [1Sec]=? OR [2Sec]=?)"),
                   {n, num, num, num}, db);
        apaga("ObservacoesDocente", "NumDoc", num);
        apaga("ProibicaoDocentes", "NumDoc", num);
        apaga("ServicoDocente", "NumDoc", num);
    }
    for (const auto& t : GetTurmas()) {
        if (!t || t->IsActiveInEpoca(epoca))
            continue;
        // Each of these tables has a Turma column, on which apaga deletes. A new table that holds
        // rows per class has to be added here, and to the subject list below if it also names a
        // subject.
        for (const char* tabela :
             {"AgrupamentoDisciplinas", "AtribuicaoDisciplinas", "AtribuicaoDocentes", "Aulas",
              "DirectorTurma", "DuracaoAulas", "EspacamentoDisciplinasEx", "LegendaDisciplinas",
              "LegendaTurmas", "ProibicaoDisciplinas", "ProibicaoTurmas"})
            apaga(tabela, "Turma", t->GetSigla());
    }
    for (const auto& d : GetDisciplinas()) {
        if (!d || d->IsActiveInEpoca(epoca))
            continue;
        for (const char* tabela :
             {"AgrupamentoDisciplinas", "AtribuicaoDisciplinas", "AtribuicaoDocentes", "Aulas",
              "DuracaoAulas", "EspacamentoDisciplinasEx", "LegendaDisciplinas", "ProibicaoDisciplinas"})
            apaga(tabela, "Disciplina", d->GetSigla());
    }
    for (const auto& s : GetSalas()) {
        if (!s || s->IsActiveInEpoca(epoca))
            continue;
        const QString sigla = s->GetSigla();
        // Where the room is only a detail of the row, as in assignments, lessons and class
        // directors, its name is blanked and the row stays. LegendaSalas and ProibicaoSalas
        // describe the room itself, so there the rows are deleted.
        ExecutaSQL(QStringLiteral("UPDATE AtribuicaoDisciplinas SET SalaPreferencial='' WHERE NumEpoca=? AND "
                                  "SalaPreferencial=?"),
                   {n, sigla}, db);
        ExecutaSQL(QStringLiteral("UPDATE Aulas SET Sala='' WHERE NumEpoca=? AND Sala=?"), {n, sigla}, db);
        apaga("LegendaSalas", "Sala", sigla);
        apaga("ProibicaoSalas", "Sala", sigla);
        ExecutaSQL(QStringLiteral("UPDATE DirectorTurma SET Sala='' WHERE NumEpoca=? AND Sala=?"), {n, sigla},
                   db);
    }
}

// Preference copies ---------------------------------------------------------------------------------

template <class H, class G, class C>
void TabHora::CopiaPreferencias(const std::vector<H*>& lista, G&& grava, C&& chave, const char* tabela,
                                const char* colunasDados) {
    // The first item is the source and the rest are targets. The source is saved, its rows are
    // copied in the database for every target, and the targets in memory are then marked from the
    // rows read. grava saves a timetable, chave gives its key columns and values, and colunasDados
    // names the columns to copy. An empty list or a null first item does nothing.
    if (lista.empty() || !lista.front())
        return;
    H* origem = lista.front();
    const int numEpoca = NumeroEpocaActual();
    // The source among the targets keeps its own rows and cells.
    std::vector<H*> alvos;
    // Nulls and repeats are dropped too: the list A, B, A, null, B gives only B as target. Were
    // the source kept, the DELETE below would remove its rows before the INSERT could read them,
    // and every later target would get none.
    for (size_t i = 1; i < lista.size(); ++i) {
        if (lista[i] && lista[i] != origem && std::find(alvos.begin(), alvos.end(), lista[i]) == alvos.end())
            alvos.push_back(lista[i]);
    }
    // The copy reads the database, so marks that are only in memory must be saved first. If that
    // fails, no target has been touched. This save is made before the transaction below opens and
    // is not part of it.
    if (!grava(origem))
        return;
    // Names and values come in the same order, which the placeholders built from them rely on.
    const auto [colunasChave, valoresOrigem] = chave(origem);
    QStringList condicoes;
    for (const QString& c : colunasChave)
        condicoes << QStringLiteral("[%1]=?").arg(c);
    // The same text serves the read, the DELETE and the INSERT, with the term number always bound
    // first. For a class it is " WHERE NumEpoca=? AND [Turma]=?"; a subject has four key
    // conditions after the term.
    const QString onde = QStringLiteral(" WHERE NumEpoca=? AND ") + condicoes.join(QStringLiteral(" AND "));
    const QString tab = QLatin1String(tabela);
    QStringList colunasInsere{QStringLiteral("NumEpoca")};
    colunasInsere << colunasChave;
    const QString dados = QLatin1String(colunasDados);
    struct Celula {
        int dia, hora, tipo;
        QString texto;
    };
    // Filled from the source's rows and kept until after the commit, when the targets in memory
    // are marked from it.
    std::vector<Celula> celulas;
    try {
        // All targets share one transaction: if the third fails, the first two do not keep their
        // new rows either.
        CADOTransaction transaccao(BD());
        {
            // The inner block ends the recordset before the deletes and inserts on the same table
            // begin.
            CADORecordset rs(BD());
            // The text column is asked for only when colunasDados names it, which here is the
            // rooms' case; the other tables are read without it.
            rs.Open(QStringLiteral("SELECT Dia, Hora, TipoHora%1 FROM %2")
                            .arg(dados.contains(QStringLiteral("OcupacaoTexto"))
                                     ? QStringLiteral(", OcupacaoTexto")
                                     : QString(),
                                 tab) +
                        onde,
                    QVariantList{numEpoca} + valoresOrigem);
            while (!rs.IsEof()) {
                Celula c{0, 0, 0, QString()};
                rs.GetFieldValueInt(QStringLiteral("Dia"), c.dia);
                rs.GetFieldValueInt(QStringLiteral("Hora"), c.hora);
                rs.GetFieldValueInt(QStringLiteral("TipoHora"), c.tipo);
                if (dados.contains(QStringLiteral("OcupacaoTexto")))
                    rs.GetFieldValueString(QStringLiteral("OcupacaoTexto"), c.texto);
                celulas.push_back(c);
                rs.MoveNext();
            }
        }
        for (H* alvo : alvos) {
            // Only the values are needed: the key columns are the same for source and target.
            const QVariantList valoresAlvo = chave(alvo).second;
            ExecutaSQL(QStringLiteral("DELETE FROM ") + tab + onde, QVariantList{numEpoca} + valoresAlvo);
            // The values follow the placeholders: term and target key for the SELECT list, then
            // term and source key for the condition. For classes 10A to 10B that is term, 10B,
            // term, 10A, and Dia, Hora and TipoHora come straight from 10A's rows.
            ExecutaSQL(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, %4, %3 FROM %1")
                               .arg(tab, colunasInsere.join(QStringLiteral(", ")), dados,
                                    SqlPlaceholders(valoresAlvo.size())) +
                           onde,
                       QVariantList{numEpoca} + valoresAlvo + QVariantList{numEpoca} + valoresOrigem);
        }
        transaccao.Commit();
    } catch (const CADOException& e) {
        // Returns before the loop below, so after a failed copy the targets in memory keep the
        // marks they had.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return;
    }
    // Memory follows the committed rows, read as the loader reads them.
    for (H* alvo : alvos) {
        // The overload is chosen by the type of H: SalaHorario has its own pair of clearing and
        // marking methods, and the other timetables use the TemHorario ones. Old marks must go
        // first, or those the source does not have would remain.
        LimpaPreferenciasCopia(alvo);
        for (const Celula& c : celulas)
            MarcaLinhaCopiada(alvo, c.dia, c.hora, c.tipo, c.texto);
    }
}

void TabHora::LimpaPreferenciasCopia(TemHorario* alvo) {
    alvo->ClearPreferencias();
}

// Besides the preferences, a room can have reserved cells, which are taken out one by one so that
// only the source's come back.
void TabHora::LimpaPreferenciasCopia(SalaHorario* alvo) {
    alvo->ClearPreferencias();
    // Collected first and removed afterwards, so that the grid is not changed while its cells are
    // being walked. Days count from 1.
    std::vector<std::pair<int, int>> reservas;
    for (int d = 1; d <= alvo->GetNumDias(); ++d)
        for (const Hora* celula : alvo->GetGrelha()->GetDia(d).GetCells())
            if (alvo->GetGrelha()->GetDia(d).IsReservada(celula->GetHora()))
                reservas.emplace_back(d, celula->GetHora());
    for (const auto& [d, h] : reservas)
        ApagaAulaCelula(d, h, alvo);
}

// The text is ignored: only the rooms' rows bring one, and they go to the other overload.
void TabHora::MarcaLinhaCopiada(TemHorario* alvo, int dia, int hora, int tipo, const QString&) {
    alvo->AplicaMarca(dia, hora, tipo);
}

// Takes the text along with the mark, as the room's row stores both.
void TabHora::MarcaLinhaCopiada(SalaHorario* alvo, int dia, int hora, int tipo, const QString& texto) {
    alvo->RepoeMarca(dia, hora, tipo, texto);
}

// Supplies what CopiaPreferencias cannot know: how a class timetable is saved, which column
// identifies it and which columns are copied. The save uses m_pEpoca, so the copy is always within
// the current term.
void TabHora::CopiaPreferenciasTurmas(const std::vector<TurmaHorario*>& lista) {
    CopiaPreferencias(
        lista, [this](TurmaHorario* t) { return GravaHorarioTurma(t, m_pEpoca); },
        [](const TurmaHorario* t) {
            return std::make_pair(QStringList{QStringLiteral("Turma")}, QVariantList{t->GetNome()});
        },
        "ProibicaoTurmas", "Dia, Hora, TipoHora");
}

// The teacher's key is the number, not the name.
void TabHora::CopiaPreferenciasDocentes(const std::vector<ProfessorHorario*>& lista) {
    CopiaPreferencias(
        lista, [this](ProfessorHorario* p) { return GravaHorarioProfessor(p, m_pEpoca); },
        [](const ProfessorHorario* p) {
            return std::make_pair(QStringList{QStringLiteral("NumDoc")}, QVariantList{p->GetNumero()});
        },
        "ProibicaoDocentes", "Dia, Hora, TipoHora");
}

// Naming OcupacaoTexto among the columns does two things: the INSERT copies it, and the read for
// memory fetches it too.
void TabHora::CopiaPreferenciasSalas(const std::vector<SalaHorario*>& lista) {
    CopiaPreferencias(
        lista, [this](SalaHorario* s) { return GravaHorarioSala(s, m_pEpoca); },
        [](const SalaHorario* s) {
            return std::make_pair(QStringList{QStringLiteral("Sala")}, QVariantList{s->GetNome()});
        },
        "ProibicaoSalas", "Dia, Hora, TipoHora, OcupacaoTexto");
}

// The key has four parts, so the preferences of MAT (T) division 1 and division 2 of one class are
// copied separately. The names and the values below must stay in the same order. A DiscAtrib
// without a class is looked up under an empty class name.
void TabHora::CopiaPreferenciasDisciplinas(const std::vector<DiscAtrib*>& lista) {
    CopiaPreferencias(
        lista, [this](DiscAtrib* d) { return GravaHorarioDisciplina(d, m_pEpoca); },
        [](const DiscAtrib* d) {
            return std::make_pair(QStringList{QStringLiteral("Turma"), QStringLiteral("Disciplina"),
                                              QStringLiteral("TipoAula"), QStringLiteral("NumDivisao")},
                                  QVariantList{d->GetTurma() ? d->GetTurma()->GetNome() : QString(),
                                               d->GetSiglaDisciplina(), d->GetTipoAula().GetSigla(),
                                               d->GetNumDivisao()});
        },
        "ProibicaoDisciplinas", "Dia, Hora, TipoHora");
}
