// Reading terms from another database file: the reference records the chosen terms use merged
// into this database's, then each term written here with its names, colours and per-term tables,
// all in one transaction while the other file is attached read-only.
#include "store/TabHora.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/BaseAnexa.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "db/tables/DiasSet.h"
#include "db/tables/HoraSet.h"
#include "db/tables/HorasExtraSet.h"
#include "model/Categ.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/PosseEscrita.h"
#include "store/CodigoValidacao.h"
#include "store/EscritoresExportacao.h"
#include "store/OrvoCursorCateg.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorDisc.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorGrupoDoc.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTipoSala.h"
#include "store/OrvoCursorTurma.h"
#include "store/ProcuraChave.h"
#include "store/RecusasLeitura.h"
#include "store/RegrasCarga.h"

#include <QStringList>

#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A table of the attached file.
QString Tabela(const QString& esquema, const char* tabela) {
    // The schema name goes into the SQL text because a table name cannot be bound as a value; with
    // the schema "externa" and the table "Salas" the result is "externa.Salas". Without the prefix
    // a query would read this database's own table of the same name.
    return esquema + QLatin1Char('.') + QLatin1String(tabela);
}

// "NumEpoca IN (?, ?)" over the chosen terms, with their values.
QString FiltroEpocas(const std::vector<int>& epocas, QVariantList& valores) {
    // The values are appended in the order of the placeholders, so a query that uses this filter
    // must bind them in the same place. An empty list does not arise here, as LeBaseDados stops
    // when no term is left to read.
    for (int n : epocas)
        valores << n;
    return QStringLiteral("NumEpoca IN (%1)").arg(SqlPlaceholders(static_cast<qsizetype>(epocas.size())));
}

// The first column of every row of a query, as texts.
QStringList Coluna(CADODatabase* db, const QString& sql, const QVariantList& valores) {
    CADORecordset rs(db);
    rs.Open(sql, valores);
    // The rows are gathered into a list first, so the mergers can run further queries and writes
    // for each key without this recordset still open.
    QStringList lista;
    for (; !rs.IsEof(); rs.MoveNext()) {
        QString v;
        rs.GetFieldValueString(0, v);
        lista << v;
    }
    return lista;
}

// Texto, Inteiro and Real read one named column of the current row. Their variable starts empty or
// zero, so a read that stores nothing yields that default instead of an undefined value.
QString Texto(CADORecordset& rs, const char* coluna) {
    QString v;
    rs.GetFieldValueString(QLatin1String(coluna), v);
    return v;
}
int Inteiro(CADORecordset& rs, const char* coluna) {
    int v = 0;
    rs.GetFieldValueInt(QLatin1String(coluna), v);
    return v;
}
double Real(CADORecordset& rs, const char* coluna) {
    double v = 0.0;
    rs.GetFieldValueDouble(QLatin1String(coluna), v);
    return v;
}

// A record without a room type gives an empty text, which lets the callers compare and print it
// without a null test of their own.
QString Sigla(const TSala* t) {
    return t ? t->GetSigla() : QString();
}

// Two start dates are the same date when both are valid and less than half a second apart, or
// when both are empty.
bool MesmaData(const CDateTime& a, const CDateTime& b) {
    // A null date equals only another null date. The test comes first so that the comparison below
    // is reached with two dates that are both present.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    return a.IsValid() && b.IsValid() && a == b;
}

// The flags of a scope, given back whatever way it is left.
template <class T> class CRepoe {
public:
    // m_antes is initialised before the body assigns the new value, so it holds what the variable
    // had on entry. Swapping the two would make the destructor restore the temporary value.
    CRepoe(T& variavel, T valor) : m_v(variavel), m_antes(variavel) { m_v = valor; }
    // A copy would restore the variable a second time, possibly after someone else had changed it,
    // so copying is ruled out.
    CRepoe(const CRepoe&) = delete;
    CRepoe& operator=(const CRepoe&) = delete;
    ~CRepoe() { m_v = m_antes; }

private:
    // A reference, so the variable must outlive the guard; here the guards are locals over members
    // of the running TabHora.
    T& m_v;
    T m_antes;
};

// This database's spelling of a key that the other file may spell in other letter case: the
// record's own when a record of the list holds the key, else the text as it came.
template <class Lista, class F> QString Grafia(const Lista& lista, F&& chaveDe, const QString& chave) {
    // ProcuraChave decides which keys match; the found record then supplies the spelling, so what
    // is written refers to the key exactly as this database's record has it.
    const auto* r = ProcuraChave(lista, chaveDe, chave);
    return r ? chaveDe(*r) : chave;
}

// The row of a term in the attached file.
struct SLinhaEpoca {
    QString sigla;
    CDateTime inicio;
    // These three indexes, not the term's number, select the term's rows in Dias, Horas and
    // HorasExtra, even though the key column of those tables is also called NumEpoca.
    int indiceDias = 0;
    int indiceHoras = 0;
    int indiceHorasExtra = 0;
};

// Returns false and leaves l untouched when the other file has no term of that number. The sigla,
// the date and the name table indexes are all the callers need to match the term and to find its
// names; the rest of the row is copied in SQL.
bool LeLinhaEpoca(CADODatabase* db, const QString& esquema, int numEpoca, SLinhaEpoca& l) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE NumEpoca=?").arg(Tabela(esquema, "Epocas")), {numEpoca});
    if (rs.IsBof())
        return false;
    l.sigla = Texto(rs, "Sigla");
    rs.GetFieldValueDate(QStringLiteral("Data_Inicio"), l.inicio);
    l.indiceDias = Inteiro(rs, "IndiceTabNomeDias");
    l.indiceHoras = Inteiro(rs, "IndiceTabNomeHoras");
    l.indiceHorasExtra = Inteiro(rs, "IndiceTabNomeHorasExtra");
    return true;
}

// This database's term of the row's sigla and start day (whatever its time of day): its number,
// with its parent in pai; -1 when there is none.
int EpocaLocal(CADODatabase* db, const SLinhaEpoca& l, int& pai) {
    CADORecordset rs(db);
    // The whole part of an OLE date is the day and the fraction the time, so 45000.75 is looked up
    // as 45000. An invalid date is bound as NULL, and since "=" with NULL is not true in SQL, such
    // a row finds no term here.
    const QVariant dia =
        l.inicio.IsValid() ? QVariant(static_cast<int>(std::floor(l.inicio.GetOleDate()))) : QVariant();
    rs.Open(QStringLiteral("SELECT NumEpoca, IDPai FROM Epocas WHERE Sigla=? AND Data_Inicio=?"),
            {l.sigla, dia});
    // pai is not touched when there is no match, so the callers start it at 0, which
    // PassaSemanaCorrente takes as no parent.
    if (rs.IsBof())
        return -1;
    pai = Inteiro(rs, "IDPai");
    return Inteiro(rs, "NumEpoca");
}

// Whether reading the row would overwrite the open term: the same sigla and start date, or the
// open term is this database's term of that sigla and start day.
bool SobrepoeCorrente(const TEpoca* corrente, const SLinhaEpoca& l, int local) {
    // The second test catches what the first lets by, such as the same day with another time. A
    // term absent from this database comes in as local -1.
    return corrente &&
           ((MesmaChave(corrente->GetSigla(), l.sigla) && MesmaData(corrente->GetData_Inicio(), l.inicio)) ||
            local == corrente->GetNumEpoca());
}

void RecusaCorrente() {
    ShowErrorBox(QStringLiteral("Não é possivel alterar época corrente!"), QString(), QString());
}

} // namespace

// Asks the export side only when the term about to be overwritten is a child of the open term.
// With term 5 open, a parent of 5 leads to the question, while a parent of 0 or 8, or no open term
// at all, passes at once. The result is true when the read may go on.
bool TabHora::PassaSemanaCorrente(int pai) const {
    // A calendar export reads the open term's weeks.
    return !m_pEpoca || pai == 0 || pai != m_pEpoca->GetNumEpoca() ||
           EscritoresExportacao::Passa(this, EscritoresExportacao::LeBaseDados);
}

// Names the record about to be written, so the mergers call it just before the cursor's Altera or
// Insere. Outside the merging block of LeBaseDados m_pRecusas is back to its earlier value, and
// with a null pointer the call does nothing.
void TabHora::RegistoLido(const QString& registo) {
    if (m_pRecusas)
        m_pRecusas->SetRegisto(registo);
}

// The one name under which the other file is attached. The attach, the version check and the table
// names built by Tabela must all agree on it, so it is taken from here rather than spelled out
// again.
QString TabHora::EsquemaExterno() {
    return QStringLiteral("externa");
}

// Shows its own message for each refusal and returns false, so callers just give up without
// another box. Both ways into another file, AbreBaseDadosExterna and LeBaseDados, pass through
// here before opening or attaching anything.
bool TabHora::VerificaFicheiroExterno(const QString& caminho) {
    // The open file and those beside it are refused whatever path leads to them: SQLite would
    // open them again (a file beside it as a database of its own, whose close releases the locks).
    if (CBasesAbertas::Contem(caminho)) {
        ShowErrorBox(CBasesAbertas::Recusa(caminho));
        return false;
    }
    // The path is built from UTF-16 so that accented letters in file names do not depend on the
    // system's narrow character encoding.
    const fs::path outro(caminho.toStdU16String());
    std::error_code ec;
    // The overload with an error code does not throw on a file system error; such a path counts as
    // not existing and gets the message below. An empty path is refused without asking the file
    // system.
    const bool existe = !caminho.isEmpty() && fs::exists(outro, ec);
    if (!existe) {
        ShowErrorBox(QStringLiteral("A base de dados \"%1\" não existe.").arg(caminho), QString(), QString());
        return false;
    }
    // A folder exists too, so existence alone is not enough to go on to opening the path as a
    // database.
    if (!fs::is_regular_file(outro, ec)) {
        ShowErrorBox(QStringLiteral("\"%1\" não é um ficheiro.").arg(caminho), QString(), QString());
        return false;
    }
    // A school another ORVO holds under another name of it is read here no more than the open reads
    // it, with the same words.
    const CPosseEscrita posse(caminho, CPosseEscrita::EPedido::Consulta);
    if (posse.GetEstado() == CPosseEscrita::EEstado::OutroNome) {
        ShowErrorBox(posse.Aviso(), QString(), QString());
        return false;
    }
    return true;
}

// Opens the other file as a separate connection owned by the caller, unlike LeBaseDados, which
// attaches it to this database's connection. Any failure gives a null pointer, and the unique_ptr
// drops a connection that was opened but then rejected.
std::unique_ptr<CADODatabase> TabHora::AbreBaseDadosExterna(const QString& caminho) {
    if (!VerificaFicheiroExterno(caminho))
        return nullptr;
    auto db = std::make_unique<CADODatabase>();
    // Set before Open so that the file is opened read-only from the start.
    db->SetReadOnly(true);
    try {
        db->Open(caminho);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return nullptr;
    }
    if (!VerificaVersao(db.get()))
        return nullptr;
    // A notice from the opening is shown as a warning and does not stop the read; the open
    // connection is still returned.
    if (!db->GetAvisoAbertura().isEmpty())
        ShowMessageBox(db->GetAvisoAbertura(), QString(), MB_ICONWARNING);
    return db;
}

bool TabHora::LeBaseDados(const QString& caminho, const std::vector<int>& epocas,
                          std::vector<BugData>& erros) {
    // With no term chosen there is nothing to do and no message is shown. Otherwise a result of
    // true means that at least one term was committed; false means that nothing was kept and erros
    // is as it came in.
    if (epocas.empty())
        return false;
    if (!m_pDatabase) {
        ShowErrorBox(QStringLiteral("Sem ligação à base de dados."), QString(), QString());
        return false;
    }
    if (!VerificaFicheiroExterno(caminho))
        return false;
    const QString esquema = EsquemaExterno();
    const QString nenhuma = QStringLiteral("Nenhuma época foi lida.");
    // The entries are gathered apart from the caller's list and appended to it only after the
    // commit, so a read that was undone reports no changes that did not last.
    std::vector<BugData> novos;
    std::vector<std::function<void()>> memoria;
    // These flags outlive the try blocks and steer what follows: feito says the commit went
    // through, escrito that the transaction had begun, so memory may differ from the database, and
    // vazia that no error occurred but no term was read.
    bool feito = false;
    bool escrito = false;
    bool vazia = false;
    int alterados = 0;
    try {
        // Attached before the transaction begins and detached after it ended.
        CBaseAnexa anexa(m_pDatabase, esquema, caminho, true);
        if (!VerificaVersao(m_pDatabase, esquema))
            return false;
        // The open term is refused before anything is asked or written: a read that can do
        // nothing changes nothing.
        std::vector<int> legiveis;
        // Filters the chosen terms down to those that may be written. Of terms 3, 4 and 6, if 4
        // matches the open term and 6 is gone from the other file, legiveis holds just 3, and the
        // mergers later take only the records that term 3 uses.
        for (int origem : epocas) {
            SLinhaEpoca linha;
            int pai = 0;
            if (!LeLinhaEpoca(BD(), esquema, origem, linha))
                continue;
            // EpocaLocal fills pai while the condition is evaluated, so the else branch can
            // already pass it to PassaSemanaCorrente.
            if (SobrepoeCorrente(m_pEpoca, linha, EpocaLocal(BD(), linha, pai)))
                RecusaCorrente();
            else if (PassaSemanaCorrente(pai))
                legiveis.push_back(origem);
        }
        if (legiveis.empty()) {
            ShowErrorBox(nenhuma, QString(), QString());
            return false;
        }
        MessageBeep(MB_ICONQUESTION);
        // Asked after the checks, so the user does not confirm a read that could do nothing, and
        // before the transaction begins, so none is open while the box waits for an answer.
        if (AskQuestionBox(
                QStringLiteral("Vai alterar a base de dados.\n\nSe responder afirmativamente não há "
                               "possibilidade de desfazer esta operação.\nDeseja prosseguir ?"),
                QString(), MB_YESNO, MB_ICONQUESTION) != IDYES)
            return false;
        // While this guard stands, m_pLimpezasAdiadas points at memoria, whose functions run only
        // after the commit. Both guards are declared outside the inner try, so the transaction is
        // over, committed or not, before the members return to their earlier values.
        CRepoe<std::vector<std::function<void()>>*> adiadas(m_pLimpezasAdiadas, &memoria);
        CRepoe<bool> propaga(m_bPropagaErrosBD, true);
        try {
            CADOTransaction transaccao(m_pDatabase);
            // Set once the transaction has begun. If beginning it throws, nothing was changed in
            // memory and no reload is needed below.
            escrito = true;
            PartesCopia partes;
            partes.fill(1);
            // The numbers given to groups, courses and teachers differ between the two files, so
            // these maps go from the other file's number to this database's. LeDocentes uses the
            // groups, and CopiaTabelasEpoca the teachers and courses.
            std::map<int, int> grupos;
            std::map<int, int> cursos;
            std::map<int, int> docentes;
            {
                // The scope limits the recording of refusals to the mergers: m_pRecusas must have
                // its old value back before recusas is destroyed, which the reverse order of
                // destruction ensures.
                CRecusasLeitura recusas(novos);
                CRepoe<CRecusasLeitura*> registo(m_pRecusas, &recusas);
                // The order matters. Room types come before rooms and subjects, and categories and
                // groups before teachers, because the later mergers look up the records and
                // numbers that the earlier ones left.
                LeTiposSalaECategorias(esquema);
                LeGruposDocentes(esquema, grupos);
                LeCursos(esquema, cursos, novos);
                LeTurmas(esquema, legiveis, novos);
                LeSalas(esquema, legiveis, novos);
                LeDisciplinas(esquema, legiveis, novos);
                LeDocentes(esquema, legiveis, docentes, grupos, novos);
                alterados = recusas.GetRecusas();
            }
            // Entries added from here on belong to the terms. If novos holds 5 entries now and 8
            // after the loop, 3 are added to the count shown at the end.
            const size_t antesDasEpocas = novos.size();
            bool copiado = true;
            int lidas = 0;
            // A term that LeEpoca refuses is skipped and the others go on, but a failure in the
            // per-term tables ends the loop and gives up the whole read, terms already done
            // included.
            for (int origem : legiveis) {
                const int numero = LeEpoca(esquema, origem, &novos);
                if (numero < 0)
                    continue;
                // Both show their own database error.
                if (!ApagaTabelasEpoca(numero, true) ||
                    !CopiaTabelasEpoca(origem, numero, partes, m_pDatabase, m_pDatabase, &docentes, &cursos,
                                       esquema, &novos)) {
                    copiado = false;
                    break;
                }
                ++lidas;
            }
            alterados += static_cast<int>(novos.size() - antesDasEpocas);
            vazia = copiado && lidas == 0;
            // Leaving the block without Commit gives up the merged reference records as well, so
            // they are not kept when no term came with them.
            if (copiado && lidas > 0) {
                transaccao.Commit();
                feito = true;
            }
        } catch (const CADOException& e) {
            ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        }
    } catch (const CADOException& e) {
        // The other file could not be attached.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    if (!feito) {
        // The cursors changed the records in memory as they wrote: read everything again.
        if (escrito)
            RecarregaReferencias();
        if (vazia)
            ShowErrorBox(nenhuma, QString(), QString());
        return false;
    }
    // Runs the deferred work now that the commit has succeeded and the other file is detached. On
    // failure the function has already returned, so this work is dropped.
    for (const auto& f : memoria)
        f();
    erros.insert(erros.end(), novos.begin(), novos.end());
    // One box for every record refused, left out or changed on the way, which the list shows.
    if (alterados > 0)
        ShowMessageBox(QStringLiteral("%1 registo(s) da base de dados externa não foram lidos como estavam. "
                                      "Constam da lista.")
                           .arg(alterados),
                       QString(), MB_ICONWARNING);
    return true;
}

// Rebuilds memory from the database after an abandoned read. The number of the open term is noted
// first because the term object is discarded on the way and could not be asked afterwards.
void TabHora::RecarregaReferencias() {
    const int actual = m_pEpoca ? m_pEpoca->GetNumEpoca() : -1;
    // The undo records and the solution point at the records, the records at the terms.
    LimpaCmdHorario();
    // m_pSolucao is cleared right after the solution is deleted, so that nothing called below
    // finds the old pointer.
    ApagaSolucao();
    m_pSolucao = nullptr;
    EsvaziaReferencias();
    // Without an open term (or when it is gone) the terms and the records are read, no model.
    if (actual < 0 || CarregaEpoca(actual) != actual) {
        ActualizaEpocas();
        LeReferencias();
        return;
    }
    ConstroiModelo(actual);
}

// Mergers ---------------------------------------------------------------------------------------

void TabHora::LeTiposSalaECategorias(const QString& esquema) {
    {
        // Room types and categories are read in full, not just those that the chosen terms use. In
        // both loops a record found by its sigla is altered and one not found is inserted.
        OrvoCursorTipoSala cursor(this);
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT Sigla, Descricao FROM %1").arg(Tabela(esquema, "TiposSala")),
                QVariantList());
        for (; !rs.IsEof(); rs.MoveNext()) {
            const QString sigla = Texto(rs, "Sigla");
            const QString descricao = Texto(rs, "Descricao");
            RegistoLido(QStringLiteral("Tipo de Sala: %1").arg(sigla));
            // The key passed to Altera comes from the record found, not from the other file, so
            // this database's spelling of it stays.
            if (cursor.Procura(QString(), sigla))
                cursor.Altera(cursor.GetActual()->GetSigla(), descricao);
            else
                cursor.Insere(sigla, descricao);
        }
    }
    OrvoCursorCateg cursor(this);
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT * FROM %1").arg(Tabela(esquema, "Categorias")), QVariantList());
    for (; !rs.IsEof(); rs.MoveNext()) {
        const QString sigla = Texto(rs, "Sigla");
        const double maxHoras = Real(rs, "Numero_Max_Horas");
        const double maxHorasDia = Real(rs, "Max_Horas_Dia");
        const QString descricao = Texto(rs, "Descricao");
        RegistoLido(QStringLiteral("Categoria: %1").arg(sigla));
        if (cursor.Procura(QString(), sigla))
            cursor.Altera(cursor.GetActual()->GetSigla(), maxHoras, maxHorasDia, descricao);
        else
            cursor.Insere(sigla, maxHoras, maxHorasDia, descricao);
    }
}

// Merges the groups by code and fills grupos with their numbers. If "MAT" is group 7 in the other
// file and group 3 here, grupos[7] becomes 3, and a teacher of group 7 is later written with group
// 3.
void TabHora::LeGruposDocentes(const QString& esquema, std::map<int, int>& grupos) {
    OrvoCursorGrupoDoc cursor(this);
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT * FROM %1").arg(Tabela(esquema, "GrupoDocentes")), QVariantList());
    for (; !rs.IsEof(); rs.MoveNext()) {
        const int id = Inteiro(rs, "IDGrupo");
        const QString codigo = Texto(rs, "CodigoGrupo");
        const QString descricao = Texto(rs, "Descricao");
        RegistoLido(QStringLiteral("Grupo de Docentes: %1").arg(codigo));
        if (cursor.Procura(QString(), codigo)) {
            cursor.Altera(cursor.GetActual()->GetCodigo(), descricao);
        } else {
            // The list's size tells whether the insert took place: it is unchanged after a refused
            // one, and the cursor's current record must not then be taken for the new group.
            const size_t antes = GetGruposDocentes().size();
            cursor.Insere(codigo, descricao);
            // A refused insert maps nothing: no row of the other file reaches another group.
            if (GetGruposDocentes().size() == antes)
                continue;
        }
        if (const CGrupoDoc* g = cursor.GetActual())
            grupos[id] = g->GetNumero();
    }
}

// Matches courses by sigla and fills cursos from the other file's code to this database's, for the
// copy of the per-term tables. A course that is already identical is not written, yet still gets
// its entry in the map.
void TabHora::LeCursos(const QString& esquema, std::map<int, int>& cursos, std::vector<BugData>& erros) {
    OrvoCursorCursos cursor(this);
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT * FROM %1").arg(Tabela(esquema, "Cursos")), QVariantList());
    for (; !rs.IsEof(); rs.MoveNext()) {
        const int codigo = Inteiro(rs, "Codigo");
        const QString sigla = Texto(rs, "Sigla");
        const QString designacao = Texto(rs, "Designacao");
        QString codigoXml = Texto(rs, "CodigoXml");
        // An empty code is taken as "0" before both the comparison and the write, so the two use
        // the same value.
        if (codigoXml.isEmpty())
            codigoXml = QStringLiteral("0");
        RegistoLido(QStringLiteral("Curso: %1").arg(sigla));
        if (cursor.Procura(QString(), sigla)) {
            const CCurso* c = cursor.GetActual();
            if (c->GetDesignacao() != designacao || c->GetCodigoXml() != codigoXml) {
                // The entry holds this database's values from before the change, so it is built
                // before Altera overwrites the record that c points to. The list then shows what
                // was replaced.
                erros.push_back(
                    {QStringLiteral("Curso: %1").arg(c->GetSigla()),
                     QStringLiteral("Designação: %1; Código: %2").arg(c->GetDesignacao(), c->GetCodigoXml()),
                     0});
                cursor.Altera(c->GetSigla(), designacao, codigoXml);
            }
        } else {
            const size_t antes = GetCursos().size();
            cursor.Insere(sigla, designacao, codigoXml);
            if (GetCursos().size() == antes)
                continue;
        }
        if (const CCurso* c = cursor.GetActual())
            cursos[codigo] = c->GetCodigo();
    }
}

// Reads only the classes named by the assignments of the chosen terms. A title that differs is
// listed with its old text before it is replaced.
void TabHora::LeTurmas(const QString& esquema, const std::vector<int>& epocas, std::vector<BugData>& erros) {
    QVariantList valores;
    const QString filtro = FiltroEpocas(epocas, valores);
    const QStringList siglas = Coluna(BD(),
                                      QStringLiteral("SELECT [Turma] FROM %1 WHERE %2 GROUP BY [Turma]")
                                          .arg(Tabela(esquema, "AtribuicaoDisciplinas"), filtro),
                                      valores);
    OrvoCursorTurma cursor(this);
    for (const QString& sigla : siglas) {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Sigla=?").arg(Tabela(esquema, "Turmas")), {sigla});
        // The assignments can name a class that the other file's Turmas table lacks; there is then
        // no row to take a title from.
        if (rs.IsBof())
            continue;
        const QString titulo = Texto(rs, "Titulo");
        RegistoLido(QStringLiteral("Turma: %1").arg(sigla));
        if (cursor.Procura(QString(), sigla)) {
            const Turma* t = cursor.GetActual();
            if (t->GetTitulo() != titulo)
                erros.push_back({QStringLiteral("Turma: %1").arg(t->GetSigla()),
                                 QStringLiteral("Título: %1").arg(t->GetTitulo()), 0});
            cursor.Altera(t->GetSigla(), titulo, nullptr, -1, 0, 0);
        } else {
            cursor.Insere(sigla, titulo, nullptr, -1, 0, 0);
        }
    }
}

// Takes the rooms from the lessons of the chosen terms, so rooms without a lesson in those terms
// are not merged.
void TabHora::LeSalas(const QString& esquema, const std::vector<int>& epocas, std::vector<BugData>& erros) {
    QVariantList valores;
    const QString filtro = FiltroEpocas(epocas, valores);
    const QStringList siglas = Coluna(
        BD(),
        QStringLiteral("SELECT Sala FROM %1 WHERE %2 GROUP BY Sala").arg(Tabela(esquema, "Aulas"), filtro),
        valores);
    OrvoCursorSala cursor(this);
    for (const QString& sigla : siglas) {
        // Lessons without a room are grouped under an empty key, which names no record.
        if (sigla.isEmpty())
            continue;
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Sigla=?").arg(Tabela(esquema, "Salas")), {sigla});
        // A room the other file's lessons name but its rooms lack is skipped, as classes are.
        if (rs.IsBof())
            continue;
        // The type is put into this database's spelling first. Without that, "lab" against "LAB"
        // would count as a change in the exact comparison below and would be listed as one.
        const QString tipo = Grafia(GetTiposSala(), std::mem_fn(&TSala::GetSigla), Texto(rs, "Tipo"));
        const int capacidade = Inteiro(rs, "Capacidade");
        // A room without a code is read as the load reads it: "0", the code of none.
        QString codigo = Texto(rs, "Codigo");
        if (codigo.isEmpty())
            codigo = QStringLiteral("0");
        RegistoLido(QStringLiteral("Sala: %1").arg(sigla));
        if (cursor.Procura(QString(), sigla, QString())) {
            const Sala* s = cursor.GetActual();
            if (Sigla(s->GetTipo()) != tipo || s->GetCapacidade() != capacidade)
                erros.push_back({QStringLiteral("Sala: %1").arg(s->GetSigla()),
                                 QStringLiteral("Tipo de Sala: %1; Capacidade: %2")
                                     .arg(Sigla(s->GetTipo()))
                                     .arg(s->GetCapacidade()),
                                 0});
            cursor.Altera(s->GetSigla(), tipo, capacidade, nullptr, nullptr, codigo);
        } else {
            cursor.Insere(sigla, tipo, capacidade, nullptr, nullptr, codigo);
        }
    }
}

// Merges the subjects that the chosen terms' assignments name. A new subject is inserted as read;
// an existing one first has the room types that its own lessons still need filled in, and is then
// written only if something differs.
void TabHora::LeDisciplinas(const QString& esquema, const std::vector<int>& epocas,
                            std::vector<BugData>& erros) {
    // The position is the lesson type less one: entry 0 belongs to lesson type 1 and entry 7 to
    // type 8. The loops below rely on this when they call GetTipoSala(i + 1) and LessonType(i +
    // 1), so the columns must stay in this order.
    static const char* const colunasTipo[8] = {
        "Tipo_Sala_Teorica",   "Tipo_Sala_Pratica", "Tipo_Sala_Teorica_Pratica", "Tipo_Sala_Laboratorio",
        "Tipo_Sala_Seminario", "Tipo_Sala_Estagio", "Tipo_Sala_Tutorial",        "Tipo_Sala_Campo"};
    QVariantList valores;
    const QString filtro = FiltroEpocas(epocas, valores);
    const QStringList siglas = Coluna(BD(),
                                      QStringLiteral("SELECT Disciplina FROM %1 WHERE %2 GROUP BY Disciplina")
                                          .arg(Tabela(esquema, "AtribuicaoDisciplinas"), filtro),
                                      valores);
    OrvoCursorDisc cursor(this);
    for (const QString& sigla : siglas) {
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Sigla=?").arg(Tabela(esquema, "Disciplinas")),
                {sigla});
        if (rs.IsBof())
            continue;
        const QString nome = Texto(rs, "Nome");
        int teorica = Inteiro(rs, "Aulas_Teoricas");
        int pratica = Inteiro(rs, "Aulas_Praticas");
        TiposSalaDisciplina tipos;
        for (int i = 0; i < 8; ++i)
            tipos[static_cast<size_t>(i)] =
                Grafia(GetTiposSala(), std::mem_fn(&TSala::GetSigla), Texto(rs, colunasTipo[i]));
        // Kept apart from the text because a null code is written as "0" to an existing subject,
        // which an empty text alone would not show.
        const bool codigoNulo = rs.IsFieldNull(QStringLiteral("Codigo"));
        const QString codigoLido = Texto(rs, "Codigo");
        RegistoLido(QStringLiteral("Disciplina: %1").arg(sigla));
        if (!cursor.Procura(QString(), sigla, QString())) {
            cursor.Insere(sigla, nome, teorica, pratica, tipos, nullptr, nullptr, codigoLido);
            continue;
        }
        const Disciplina* d = cursor.GetActual();
        // A lesson type the other file does not offer keeps this database's room type where this
        // database has assignments of it, so that its lessons keep their rooms.
        for (int i = 0; i < 8; ++i) {
            const size_t k = static_cast<size_t>(i);
            // The first two lesson types are offered when their own column is not zero; the other
            // six have no such column and count as offered when a room type is given.
            const bool oferece = i == 0 ? teorica != 0 : i == 1 ? pratica != 0 : !tipos[k].isEmpty();
            if (oferece)
                continue;
            const TSala* proprio = d->GetTipoSala(i + 1);
            if (!proprio)
                continue;
            // Without assignments of this lesson type here, nothing depends on the room type, and
            // the other file's lack of it is accepted.
            if (!TemLinhas(
                    QStringLiteral("SELECT Disciplina FROM AtribuicaoDisciplinas WHERE Disciplina=? AND "
                                   "TipoAula=?"),
                    {d->GetSigla(), LessonType(i + 1).GetSigla()}))
                continue;
            // The matching flag is raised with the room type. If the other file has Aulas_Praticas
            // 0 but this database has practical assignments and room type "LAB", tipos[1] becomes
            // "LAB" and pratica becomes 1, so the subject goes on offering practical lessons.
            tipos[k] = proprio->GetSigla();
            if (i == 0)
                teorica = 1;
            else if (i == 1)
                pratica = 1;
        }
        const QString codigo = codigoNulo ? QStringLiteral("0") : codigoLido;
        bool alterada = d->GetNome() != nome || d->GetCodigo() != codigo;
        for (int i = 0; i < 8 && !alterada; ++i) {
            const size_t k = static_cast<size_t>(i);
            const TSala* proprio = d->GetTipoSala(i + 1);
            const bool oferece = i == 0 ? teorica != 0 : i == 1 ? pratica != 0 : !tipos[k].isEmpty();
            // With a room type here, a different sigla is a change; without one, it is a change if
            // the lesson type is now offered. The loop runs after the types to keep were filled
            // in, so those do not count as changes.
            alterada = proprio ? proprio->GetSigla() != tipos[k] : oferece;
        }
        if (!alterada)
            continue;
        // Built from d before Altera, since afterwards the record holds the new values. The first
        // step's text goes into the second as %1, and the last four room types are appended.
        QString anterior = QStringLiteral("Nome: %1; Codigo %2; ").arg(d->GetNome(), d->GetCodigo());
        anterior =
            QStringLiteral("%1; Tipo de Sala Teórica: %2; Tipo de Sala Teórico-Prática: %3; Tipo de Sala "
                           "Prática: %4; Tipo de Sala Laboratorial: %5; ")
                .arg(anterior, Sigla(d->GetTipoTeorica()), Sigla(d->GetTipoTeoricaPratica()),
                     Sigla(d->GetTipoPratica()), Sigla(d->GetTipoLaboratorio()));
        anterior +=
            QStringLiteral("Tipo de Sala Seminário: %1; Tipo de Sala Estágio: %2; Tipo de Sala Tutorial: "
                           "%3; Tipo de Sala Trab. de Campo: %4 ")
                .arg(Sigla(d->GetTipoSeminario()), Sigla(d->GetTipoEstagio()), Sigla(d->GetTipoTutorial()),
                     Sigla(d->GetTipoCampo()));
        erros.push_back({QStringLiteral("Disciplina %1: ").arg(d->GetSigla()), anterior, 0});
        cursor.Altera(d->GetSigla(), nome, teorica, pratica, tipos, nullptr, nullptr, codigo);
    }
}

// Merges the teachers assigned in the chosen terms, matched by code and not by number, because the
// same number may be another person here. docentes receives the pairs of numbers: teacher 12
// there, found here as number 4, gives docentes[12] = 4.
void TabHora::LeDocentes(const QString& esquema, const std::vector<int>& epocas, std::map<int, int>& docentes,
                         const std::map<int, int>& grupos, std::vector<BugData>& erros) {
    QVariantList valores;
    const QString filtro = FiltroEpocas(epocas, valores);
    const QStringList numeros =
        Coluna(BD(),
               QStringLiteral("SELECT NumDoc FROM %1 WHERE %2 GROUP BY NumDoc ORDER BY NumDoc ")
                   .arg(Tabela(esquema, "AtribuicaoDocentes"), filtro),
               valores);
    OrvoCursorDocente cursor(this);
    for (const QString& texto : numeros) {
        const int numero = texto.toInt();
        CADORecordset rs(BD());
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE Numero=?").arg(Tabela(esquema, "Docentes")), {numero});
        if (rs.IsBof())
            continue;
        const QString codigo = Texto(rs, "Codigo");
        const QString nome = Texto(rs, "Nome");
        const QString grau = Texto(rs, "Grau_Academico");
        const QString categoria =
            Grafia(GetCategorias(), std::mem_fn(&Categ::GetSigla), Texto(rs, "Categoria"));
        const double horas = Real(rs, "Numero_Horas_Contratadas");
        const double creditos = Real(rs, "Creditos");
        const QString email = Texto(rs, "Email");
        // The group is translated through the map of LeGruposDocentes. A teacher without a group,
        // or whose group was refused, gets 0, which is also the value used below for a teacher
        // here who has none.
        const auto g = grupos.find(Inteiro(rs, "IDGrupo"));
        const int grupo = g == grupos.end() ? 0 : g->second;
        RegistoLido(codigo.isEmpty() ? QStringLiteral("Docente nº %1").arg(numero)
                                     : QStringLiteral("Docente: %1").arg(codigo));
        if (cursor.Procura(QString(), codigo, QString(), QString())) {
            const Professor* p = cursor.GetActual();
            const QString categoriaActual = p->GetCategoria() ? p->GetCategoria()->GetSigla() : QString();
            const int grupoActual = p->GetGrupo() ? p->GetGrupo()->GetNumero() : 0;
            // The hours and credits are compared exactly, so even a difference that two decimals
            // do not show in the list leads to a write.
            if (categoriaActual != categoria || grupoActual != grupo || p->GetNome() != nome ||
                p->GetGrauAcademico() != grau || p->GetHorasContratadas() != horas ||
                p->GetCreditos() != creditos || p->GetEmail() != email) {
                erros.push_back(
                    {QStringLiteral("Docente: %1").arg(p->GetCodigo()),
                     QStringLiteral(
                         "Código: %1; Categoria: %2; Grupo: %3; Nome: %4; Grau Académico: %5; Nº Horas "
                         "Contratadas: %6; Créditos: %7; Email: %8")
                         .arg(p->GetCodigo(), categoriaActual,
                              p->GetGrupo() ? p->GetGrupo()->GetCodigo() : QString(), p->GetNome(),
                              p->GetGrauAcademico(), QString::number(p->GetHorasContratadas(), 'f', 2),
                              QString::number(p->GetCreditos(), 'f', 2), p->GetEmail()),
                     0});
                cursor.AlteraComGrupo(p->GetCodigo(), nome, grau, categoria, horas, nullptr, nullptr,
                                      creditos, grupo, email);
            }
        } else {
            const size_t antes = GetProfessores().size();
            cursor.InsereComGrupo(codigo, nome.trimmed(), grau, categoria, horas, nullptr, nullptr, creditos,
                                  grupo, email);
            // A teacher the checks refused has no counterpart: none of its rows is copied.
            if (GetProfessores().size() == antes)
                continue;
            cursor.MoveLast();
        }
        // Reached for teachers that were found, changed or not, and for those just inserted; the
        // MoveLast above places the cursor on the new record at the end of the list.
        if (const Professor* p = cursor.GetActual())
            docentes[numero] = p->GetNumero();
    }
}

// Terms -----------------------------------------------------------------------------------------

int TabHora::LeEpoca(const QString& esquema, int numEpoca, std::vector<BugData>* omitidos) {
    // Writes one term's row, names and colours and returns its number in this database, or -1 when
    // it is missing or refused. Those refusals come before the first write. The per-term tables
    // are left to the caller, which needs the returned number for them.
    SLinhaEpoca linha;
    if (!LeLinhaEpoca(BD(), esquema, numEpoca, linha))
        return -1;
    const QString& sigla = linha.sigla;
    const CDateTime& inicio = linha.inicio;
    // The term of this database with that sigla and start day is overwritten under its number;
    // the open term never is, whatever the time of day.
    int pai = 0;
    // The checks of LeBaseDados are made again here, as terms read earlier in the same call have
    // changed the Epocas table since.
    int numero = EpocaLocal(BD(), linha, pai);
    if (SobrepoeCorrente(m_pEpoca, linha, numero)) {
        RecusaCorrente();
        return -1;
    }
    if (!PassaSemanaCorrente(pai))
        return -1;
    const bool nova = numero < 0;
    if (nova) {
        const bool valida = inicio.IsValid();
        // An invalid date is passed as -1 for year, month and day, which leaves the verdict to the
        // same validation that a new term goes through.
        if (ValidaInsereEpoca(sigla, valida ? inicio.GetYear() : -1, valida ? inicio.GetMonth() : -1,
                              valida ? inicio.GetDay() : -1) != VALIDACAO_OK)
            return -1;
        numero = GetFirstFreeNumber(BD(), QStringLiteral("Epocas"), QStringLiteral("NumEpoca"));
    }
    // The names go under indexes of this database, since the other file's index numbers may
    // already belong to another term here.
    const int novoDias = GetNovoIndiceTabNomeDias();
    const int novoHoras = GetNovoIndiceTabNomeHoras();
    const int novoHorasExtra = GetNovoIndiceTabNomeHorasExtra();

    // The row takes every value of the other file's, zeros included, but its number, its name
    // tables and (for a row already here) its parent.
    const STableDef* def = CDatabaseSchema::FindTable(QStringLiteral("Epocas"));
    QStringList colunas;
    QStringList origem;
    QVariantList valores;
    // colunas and origem grow together, one entry each per column, and valores follows the order
    // of the "?" marks. Breaking that step would put values into the wrong columns. Going by the
    // schema's column names makes the copy independent of the column order in the other file.
    for (const SColumnDef& c : def->columns) {
        const QString nome = QLatin1String(c.name);
        if (!nova && (nome == QLatin1String("NumEpoca") || nome == QLatin1String("IDPai")))
            continue;
        colunas << QLatin1Char('"') + nome + QLatin1Char('"');
        if (nome == QLatin1String("NumEpoca")) {
            origem << QStringLiteral("?");
            valores << numero;
        } else if (nome == QLatin1String("IDPai")) {
            // A new term starts without a parent: the other file's IDPai is a number of that file
            // and could point at an unrelated term here.
            origem << QStringLiteral("0");
        } else if (nome == QLatin1String("IndiceTabNomeDias")) {
            origem << QStringLiteral("?");
            valores << novoDias;
        } else if (nome == QLatin1String("IndiceTabNomeHoras")) {
            origem << QStringLiteral("?");
            valores << novoHoras;
        } else if (nome == QLatin1String("IndiceTabNomeHorasExtra")) {
            origem << QStringLiteral("?");
            valores << novoHorasExtra;
        } else {
            origem << QLatin1Char('"') + nome + QLatin1Char('"');
        }
    }
    const QString lista = colunas.join(QStringLiteral(", "));
    const QString selecao = QStringLiteral("SELECT %1 FROM %2 WHERE NumEpoca=?")
                                .arg(origem.join(QStringLiteral(", ")), Tabela(esquema, "Epocas"));
    // Goes last because its "?" stands in the WHERE that closes the selection, after those of the
    // column list.
    valores << numEpoca;
    if (nova) {
        ExecutaSQL(QStringLiteral("INSERT INTO Epocas (%1) %2").arg(lista, selecao), valores);
    } else {
        // The statement has one more "?" than the insert, for the outer WHERE. The inner NumEpoca
        // is the other file's number and the outer one this database's: reading term 3 over term 9
        // binds 3 and then 9.
        ExecutaSQL(QStringLiteral("UPDATE Epocas SET (%1) = (%2) WHERE NumEpoca=?").arg(lista, selecao),
                   valores + QVariantList{numero});
    }

    // The term list follows the row.
    TEpoca* epoca = GetEpoca(numero);
    // A term that is new here has no object yet, so the list is refreshed from the database. For
    // an overwritten one the existing object is filled in place, so that pointers to it held
    // elsewhere stay valid.
    if (!epoca) {
        ActualizaEpocas();
        epoca = GetEpoca(numero);
    } else {
        std::vector<std::unique_ptr<TEpoca>> lidas;
        CarregaEpocas(lidas, pai);
        for (const auto& lida : lidas) {
            if (lida->GetNumEpoca() != numero)
                continue;
            CopiaDefinicaoMemoria(*lida, *epoca, true);
            epoca->SetSiglaData(lida->GetSigla(), lida->GetData_Inicio());
            epoca->SetConsolidada(lida->GetConsolidada());
            epoca->SetVisivel(lida->GetVisivel());
        }
    }
    // The exception is caught in LeBaseDados, which then leaves the transaction without a commit
    // and reloads memory, so a row without its object is not kept.
    if (!epoca)
        throw CADOException(0, QStringLiteral("Época %1 não encontrada após a escrita.").arg(sigla));
    // Time units per hour that the load would replace by 1 are written as 1, so that no per-term
    // row is judged against them.
    if (const QString defeito = CRegrasCarga::DefeitoTemposHora(*epoca); !defeito.isEmpty()) {
        ExecutaSQL(QStringLiteral("UPDATE Epocas SET Tempos_Hora=1 WHERE NumEpoca=?"), {numero});
        epoca->SetTempos_Hora(1.0);
        if (omitidos)
            omitidos->push_back({QStringLiteral("Época %1").arg(epoca->GetSigla()),
                                 defeito + QStringLiteral(": lido como 1"), 0});
    }
    // The first three go from the old name index to the new one, while the colours are keyed by
    // the term's own number in both files, hence the different arguments.
    LeDiasEpoca(esquema, linha.indiceDias, novoDias, epoca);
    LeHorasEpoca(esquema, linha.indiceHoras, novoHoras, epoca);
    LeHorasExtraEpoca(esquema, linha.indiceHorasExtra, novoHorasExtra, epoca);
    LeCoresEpoca(esquema, numEpoca, numero, epoca);
    return numero;
}

// Replaces the day names under the new index and then loads them into the term from this database,
// so memory shows what was written. Deleting first keeps rows already under that index from mixing
// with the new ones.
void TabHora::LeDiasEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca) {
    ExecutaSQL(QStringLiteral("DELETE FROM Dias WHERE NumEpoca=?"), {indiceNovo});
    ExecutaSQL(
        QStringLiteral("INSERT INTO Dias (NumEpoca, NumDia, NomeDia) SELECT ?, NumDia, NomeDia FROM %1 "
                       "WHERE NumEpoca=?")
            .arg(Tabela(esquema, "Dias")),
        {indiceNovo, indiceOrigem});
    CDiasSet rs(BD());
    epoca->CarregaDias(rs, indiceNovo);
}

// Same steps as for the days, with TipoHora copied along with each hour's name.
void TabHora::LeHorasEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca) {
    ExecutaSQL(QStringLiteral("DELETE FROM Horas WHERE NumEpoca=?"), {indiceNovo});
    ExecutaSQL(
        QStringLiteral("INSERT INTO Horas (NumEpoca, Hora, Nomehora, TipoHora) SELECT ?, Hora, Nomehora, "
                       "TipoHora FROM %1 WHERE NumEpoca=?")
            .arg(Tabela(esquema, "Horas")),
        {indiceNovo, indiceOrigem});
    CHoraSet rs(BD());
    epoca->CarregaHoras(rs, indiceNovo);
}

// Same steps again for the extra hours; an index with no rows in the other file simply leaves none
// here.
void TabHora::LeHorasExtraEpoca(const QString& esquema, int indiceOrigem, int indiceNovo, TEpoca* epoca) {
    ExecutaSQL(QStringLiteral("DELETE FROM HorasExtra WHERE NumEpoca=?"), {indiceNovo});
    ExecutaSQL(QStringLiteral("INSERT INTO HorasExtra (NumEpoca, NumHoraExtra, NomeHoraExtra) SELECT ?, "
                              "NumHoraExtra, NomeHoraExtra FROM %1 WHERE NumEpoca=?")
                   .arg(Tabela(esquema, "HorasExtra")),
               {indiceNovo, indiceOrigem});
    CHorasExtraSet rs(BD());
    epoca->CarregaHorasExtra(rs, indiceNovo);
}

// Copies the colour row in SQL and then sets the same five values in the term from the other
// file's row. Here alvo is the term's number in this database, so an overwritten term loses its
// old colours first.
void TabHora::LeCoresEpoca(const QString& esquema, int origem, int alvo, TEpoca* epoca) {
    ExecutaSQL(QStringLiteral("DELETE FROM Cores WHERE NumEpoca=?"), {alvo});
    ExecutaSQL(QStringLiteral("INSERT INTO Cores (NumEpoca, CorAulas, CorDias, CorHoras, CorTemposVazios, "
                              "CorTemposNaoLectivos) SELECT ?, CorAulas, CorDias, CorHoras, CorTemposVazios, "
                              "CorTemposNaoLectivos FROM %1 WHERE NumEpoca=?")
                   .arg(Tabela(esquema, "Cores")),
               {alvo, origem});
    CADORecordset rs(BD());
    rs.Open(QStringLiteral("SELECT * FROM %1 WHERE NumEpoca=?").arg(Tabela(esquema, "Cores")), {origem});
    // When the other file has no colour row, the insert copies nothing and the lambda yields 0 for
    // all five colours, so the term does not keep the colours it had in memory.
    const bool tem = !rs.IsBof();
    const auto cor = [&](const char* coluna) {
        long v = 0;
        if (tem)
            rs.GetFieldValueLong(QLatin1String(coluna), v);
        return static_cast<OrvoColor>(v);
    };
    epoca->SetCorAulas(cor("CorAulas"));
    epoca->SetCorDias(cor("CorDias"));
    epoca->SetCorHoras(cor("CorHoras"));
    epoca->SetCorTemposVazios(cor("CorTemposVazios"));
    epoca->SetCorTemposNaoLectivos(cor("CorTemposNaoLectivos"));
}
