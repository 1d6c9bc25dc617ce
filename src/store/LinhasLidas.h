#pragma once

#include "db/ADODatabase.h"
#include "db/SeguidorTransaccoes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class CADORecordset;
class TEpoca;

// The rows of the open term's timetable cells as this program read them, or wrote them since: what
// a save compares with, to tell the cells it changed from those it did not, and what another
// program has committed over them meanwhile. A cell is one timetable's rows of one table at one
// day and hour (a class's lessons there, a teacher's mark there, ...).
//
// The term's rows are those the build takes in, from the same read (SLeitura, Toma); a table read
// again (Le) is read before memory reads it again: a commit that falls between the two reads then
// shows as another program's, never as this one's. What this program's own connection
// writes into these tables afterwards, through a save or anything else (the assignment editor, a
// room renamed), is noted by rowid (SQLite's update hook) in the transaction level that writes it,
// read back inside the outermost one just before its COMMIT, and taken once it has committed: a
// row this program wrote counts as read in the form it committed it. A level rolled back (a save's
// pass that found another program's change, a failed write) leaves nothing noted, and a rowid this
// program freed and another program's insert takes later is never read as this program's.
class CLinhasLidas : public CSeguidorTransaccoes {
public:
    enum ETabela {
        Aulas,
        ProibicaoTurmas,
        AulasApoio,
        ProibicaoDocentes,
        ProibicaoSalas,
        ProibicaoDisciplinas,
        NumTabelas
    };

    // A cell as a timetable holds it: its owner's key values (a class sigla; a teacher number; a
    // room sigla; class, subject, lesson type and division), the day, the hour, and the table's
    // data values of each row, as a save writes them.
    struct SCelula {
        QVariantList dono;
        int dia = 0;
        int hora = 0;
        std::vector<QVariantList> linhas;
    };
    // A row: the key of its cell and its data, both in comparable form.
    struct SLinha {
        QString celula;
        QString dados;
    };
    // A table's rows of the term, by rowid.
    using Linhas = std::unordered_map<qint64, SLinha>;
    // A change to the rows held: the row of that rowid becomes this one (none: it is gone).
    struct SAlteracao {
        ETabela tabela;
        qint64 rowid;
        std::optional<SLinha> linha;
    };

    // The rows of one term as the build read them, for it to take once it has succeeded (Toma).
    struct SLeitura {
        int epoca = -1;
        Linhas tabelas[NumTabelas];
    };

    CLinhasLidas() = default;
    CLinhasLidas(const CLinhasLidas&) = delete;
    CLinhasLidas& operator=(const CLinhasLidas&) = delete;
    ~CLinhasLidas() override;

    static const QString& Tabela(ETabela t);
    // The owner's key columns and the data columns of a table, in SCelula's order.
    static const QStringList& ColunasDono(ETabela t);
    static const QStringList& ColunasDados(ETabela t);

    // Term n's rows of table t that an open read of the table holds (its columns by name, the rowid
    // as "rowid"), whatever row it is on; it is left on its first row.
    static Linhas LinhasDe(ETabela t, int numEpoca, CADORecordset& rs);
    // The rows read become the ones held, and the connection's own writes are noted from here on.
    void Toma(CADODatabase* db, SLeitura leitura);
    // The held term's rows of one table, read again now (memory reads them again too). A database
    // error reaches the caller, and the table is then held as it was.
    void Le(CADODatabase* db, ETabela t);
    // No term held: a save then writes every cell it is given, unchecked.
    void Esquece();
    // The term whose rows are held; -1 for none.
    int GetEpoca() const { return m_nEpoca; }
    // Whether the rows held are the term's (a save into another term is not checked).
    bool IsDaEpoca(const TEpoca* epoca) const;

    // The comparable key and content of a cell.
    static QString Chave(ETabela t, const QVariantList& dono, int dia, int hora);
    static QString Conteudo(ETabela t, const std::vector<QVariantList>& linhas);
    // What the cell held as read (an empty text: no row).
    QString ConteudoLido(ETabela t, const QString& celula) const;
    // The rows of the cell as read, replaced by those given (the cell's rows of a later read).
    void SubstituiCelula(ETabela t, const QString& celula, const Linhas& linhas);

    // The term's rows of a table as the database holds them now. A database error reaches the caller.
    Linhas LeActuais(CADODatabase* db, ETabela t) const;
    // The rows of a read by cell key, and what one cell's rows hold (as Conteudo).
    static std::unordered_map<QString, Linhas> PorCelula(const Linhas& linhas);
    static QString ConteudoDe(const Linhas& celula);

    // The connection's transactions, as its follower.
    void NivelIniciado(int nivel) override;
    void AntesDoCommit(CADODatabase* db) override;
    void NivelTerminado(int nivel, bool mantido) override;

private:
    struct STabela {
        Linhas linhas;
        std::unordered_map<QString, std::set<qint64>> porCelula;
    };
    // A row the connection wrote (inserted, changed or deleted) in an open transaction level.
    struct SEscrita {
        ETabela tabela;
        qint64 rowid;
    };

    // Term n's rows of a read of table t under `onde` (the term's, or some rowids) by rowid: the rows
    // of other terms are left out.
    static Linhas LeLinhas(CADODatabase* db, ETabela t, int numEpoca, const QString& onde,
                           const QVariantList& valores);
    // The rows written, as the database holds them now (none: gone). A database error reaches the
    // caller.
    std::vector<SAlteracao> LeEscritas(CADODatabase* db, const std::vector<SEscrita>& escritas) const;
    // The rows held follow the changes.
    void Aplica(const std::vector<SAlteracao>& alteracoes);
    void Poe(ETabela t, qint64 rowid, const SLinha& linha);
    void Tira(ETabela t, qint64 rowid);
    void Liga(CADODatabase* db);
    void Desliga();
    static void Escrita(void* dados, int operacao, const char* base, const char* tabela, long long rowid);

    int m_nEpoca = -1;
    STabela m_Tabelas[NumTabelas];
    // The rows written in each open transaction level, the outermost first; none outside a
    // transaction of the connection's own (a write that commits alone is not followed).
    std::vector<std::vector<SEscrita>> m_Niveis;
    // Those of the outermost level read back before its COMMIT, taken once it has committed.
    std::vector<SAlteracao> m_AConfirmar;
    // The connection whose writes are noted, while its handle is this one.
    std::shared_ptr<CADODatabase::Connection> m_pLigacao;
    sqlite3* m_pHandle = nullptr;
};
