#pragma once

#include "db/ADODatabase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TEpoca;

// The rows of the open term's timetable cells as this program read them, or wrote them since: what
// a save compares with, to tell the cells it changed from those it did not, and what another
// program has committed over them meanwhile. A cell is one timetable's rows of one table at one
// day and hour (a class's lessons there, a teacher's mark there, ...).
//
// The term's rows are read before the build reads them (Le): a commit that falls between the two
// reads then shows as another program's, never as this one's. What this program's own connection
// writes into these tables afterwards, through a save or anything else (the assignment editor, a
// room renamed), is noted by rowid (SQLite's update hook) and read back by the next save, which
// also reads back its own rows before it commits (LePendentes): a row this program wrote counts
// as read in the form it wrote it.
class CLinhasLidas {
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

    // The rows of one term read aside (LeEpoca), for a build to take once it has succeeded (Toma).
    struct SLeitura {
        int epoca = -1;
        Linhas tabelas[NumTabelas];
    };

    CLinhasLidas() = default;
    CLinhasLidas(const CLinhasLidas&) = delete;
    CLinhasLidas& operator=(const CLinhasLidas&) = delete;
    ~CLinhasLidas();

    static const QString& Tabela(ETabela t);
    // The owner's key columns and the data columns of a table, in SCelula's order.
    static const QStringList& ColunasDono(ETabela t);
    static const QStringList& ColunasDados(ETabela t);

    // Term n's rows of every table, read now. A database error reaches the caller.
    static SLeitura LeEpoca(CADODatabase* db, int numEpoca);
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

    // The rows this connection wrote since they were last read, read back: the changes to make
    // once they are committed (Aplica). A database error reaches the caller.
    std::vector<SAlteracao> LePendentes(CADODatabase* db) const;
    // Takes the changes read back: the rows held follow them, and their rowids are no longer due.
    void Aplica(const std::vector<SAlteracao>& alteracoes);

private:
    struct STabela {
        Linhas linhas;
        std::unordered_map<QString, std::set<qint64>> porCelula;
        std::unordered_set<qint64> pendentes;
    };

    // Term n's rows of a read of table t under `onde` (the term's, or some rowids) by rowid: the rows
    // of other terms are left out.
    static Linhas LeLinhas(CADODatabase* db, ETabela t, int numEpoca, const QString& onde,
                           const QVariantList& valores);
    void Poe(ETabela t, qint64 rowid, const SLinha& linha);
    void Tira(ETabela t, qint64 rowid);
    void Liga(CADODatabase* db);
    void Desliga();
    static void Escrita(void* dados, int operacao, const char* base, const char* tabela, long long rowid);

    int m_nEpoca = -1;
    STabela m_Tabelas[NumTabelas];
    // The connection whose writes are noted, while its handle is this one.
    std::shared_ptr<CADODatabase::Connection> m_pLigacao;
    sqlite3* m_pHandle = nullptr;
};
