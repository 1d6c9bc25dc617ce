// Database copy: a new database file with every term-independent table and the rows of the
// chosen terms, and the correction of the end marks of the copied file.
#include "store/TabHora.h"

#include "store/TabelasEpoca.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/ADOLeitura.h"
#include "db/ADOOperacao.h"
#include "db/ADORecordset.h"
#include "db/ADOTransaction.h"
#include "db/ADOXCatalog.h"
#include "db/BaseEmUso.h"
#include "db/DatabaseSchema.h"
#include "db/DbUtil.h"
#include "db/SqliteStatement.h"

#include "model/Epoca.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include <algorithm>
#include <array>

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Global tables, copied whole, in the order they are written.
const char* const kTabelasGlobais[] = {"Categorias", "Disciplinas", "Docentes",      "Salas", "TiposSala",
                                       "Turmas",     "Definicoes",  "GrupoDocentes", "Email", "Cursos"};

std::array<const char*, tabelas_epoca::TabelasEpoca.size() + 1> TabelasDaEpoca() {
    std::array<const char*, tabelas_epoca::TabelasEpoca.size() + 1> todas{"Epocas"};
    std::copy(tabelas_epoca::TabelasEpoca.begin(), tabelas_epoca::TabelasEpoca.end(), todas.begin() + 1);
    return todas;
}

// The end marks and the key that finds their rows.
struct SMarcaFim {
    const char* tabela;
    const char* coluna;
};
const SMarcaFim kMarcasFim[] = {{"Docentes", "Epoca_Final"},
                                {"Disciplinas", "Epoca_Fim"},
                                {"Salas", "Epoca_Fim"},
                                {"Turmas", "Epoca_Fim"}};

fs::path Caminho(const QString& texto) {
    return fs::path(texto.toStdU16String());
}
QString TextoCaminho(const fs::path& caminho) {
    return QString::fromStdU16String(caminho.u16string());
}

// The quoted column list of a schema table ("A", "B", "1C": some names start with a digit); the
// schema is the program's own text.
QString Colunas(const QString& tabela) {
    const STableDef* def = CDatabaseSchema::FindTable(tabela);
    if (!def)
        throw CADOException(0, QStringLiteral("Tabela desconhecida: %1").arg(tabela));
    QStringList nomes;
    for (const SColumnDef& c : def->columns)
        nomes << QLatin1Char('"') + QString::fromLatin1(c.name) + QLatin1Char('"');
    return nomes.join(QStringLiteral(", "));
}

// Copies the rows of the table (those of the condition on the given values) from the open file's
// connection into the new file's: each value as it is stored, bound.
void CopiaLinhas(CADODatabase* origem, CADODatabase* novo, const QString& tabela,
                 const QString& condicao = QString(), const QVariantList& valores = QVariantList()) {
    const QString colunas = Colunas(tabela);
    const auto falha = [](sqlite3* db, int rc) {
        const CADODatabase::SErroMotor erro = CADODatabase::ErroMotor(db, rc);
        throw CADOException(static_cast<int>(erro.codigo), erro.texto);
    };
    CSqliteStatement le(origem->GetHandle());
    const QByteArray consulta =
        QStringLiteral("SELECT %1 FROM main.%2%3")
            .arg(colunas, tabela, condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao)
            .toUtf8();
    int rc = le.Prepare(consulta, 0, nullptr);
    QString erroValor;
    if (rc == SQLITE_OK && !valores.isEmpty())
        rc = le.BindAll(valores, erroValor);
    if (rc != SQLITE_OK)
        falha(origem->GetHandle(), rc);
    const int n = sqlite3_column_count(le.Handle());
    QStringList marcas;
    for (int i = 0; i < n; ++i)
        marcas << QStringLiteral("?");
    CSqliteStatement escreve(novo->GetHandle());
    rc = escreve.Prepare(QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                             .arg(tabela, colunas, marcas.join(QStringLiteral(", ")))
                             .toUtf8(),
                         0, nullptr);
    if (rc != SQLITE_OK)
        falha(novo->GetHandle(), rc);
    while ((rc = le.Step()) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(escreve.Handle(), i + 1, sqlite3_column_value(le.Handle(), i));
        if (const int escrito = escreve.Step(); escrito != SQLITE_DONE)
            falha(novo->GetHandle(), escrito);
        sqlite3_reset(escreve.Handle());
    }
    if (rc != SQLITE_DONE)
        falha(origem->GetHandle(), rc);
}

const char* const kLados[] = {"-wal", "-shm", "-journal"};

void RemoveFicheiroBD(const fs::path& caminho) {
    std::error_code ec;
    fs::remove(caminho, ec);
    for (const char* sufixo : kLados) {
        fs::path p = caminho;
        p += sufixo;
        fs::remove(p, ec);
    }
}

// Whether the file at the target may be replaced: nothing there, or a link (only the link goes,
// not what it leads to), or a file that no program holds open, and no program uses the files
// beside the name. A program that has it open would go on working in the old file, which nobody
// sees again, and save there what is then lost; one whose database had the name (renamed or moved
// since) still writes its log there, which the new file would take.
bool Substituivel(const fs::path& alvo) {
    std::error_code ec;
    const fs::file_status estado = fs::symlink_status(alvo, ec);
    if (fs::is_symlink(estado))
        return true;
    return (!fs::exists(estado) || !CBaseEmUso::Aberta(TextoCaminho(alvo))) &&
           !CBaseEmUso::LadosEmUso(TextoCaminho(alvo));
}

// The refusal of a target whose side files a program uses, once the target itself is no open file:
// true when refused (said).
bool RecusaLadosEmUso(const fs::path& alvo, const QString& alvoTexto) {
    std::error_code ec;
    const fs::file_status estado = fs::symlink_status(alvo, ec);
    if (fs::is_symlink(estado) || (fs::exists(estado) && CBaseEmUso::Aberta(alvoTexto)) ||
        !CBaseEmUso::LadosEmUso(alvoTexto))
        return false;
    ShowErrorBox(
        QStringLiteral("Os ficheiros ao lado de \"%1\" são de uma base de dados que tinha este nome e que "
                       "outro programa tem aberta: a cópia não foi feita, para não lhos tirar.")
            .arg(alvoTexto),
        QString(), QString());
    return true;
}

// Removes the files SQLite keeps beside the target's name: left by a program that died (a log of
// commits, a hot journal), SQLite would read them as part of the new file and replay them over
// it. False when one stays.
bool RemoveLados(const fs::path& alvo) {
    for (const char* sufixo : kLados) {
        fs::path p = alvo;
        p += sufixo;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(p, ec)) && !fs::remove(p, ec))
            return false;
    }
    return true;
}

// Whether files can be made and removed in the target's folder.
bool PastaGravavel(const fs::path& alvo) {
    std::error_code ec;
    const QByteArray pasta = QFile::encodeName(TextoCaminho(fs::absolute(alvo, ec).parent_path()));
    return ::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

void RecusaRemover(const QString& alvo) {
    ShowErrorBox(QStringLiteral("Não é possivel remover o ficheiro: %1.").arg(alvo), QString(), QString());
}

// A free name for the new file in the target's folder: nothing holds it, not even a link that
// leads nowhere (SQLite would make its file where the link leads).
fs::path CaminhoTemporario(const fs::path& alvo) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        fs::path p = alvo;
        p += ".tmp" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(p, ec)))
            return p;
    }
}

} // namespace

QString TabHora::CaminhoCopiaBaseDados(const QString& caminho) {
    if (caminho.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        return caminho;
    return caminho + QStringLiteral(".mdb");
}

void TabHora::AcertaFimEpocasEm(CADODatabase* db, const QString& esquema, const std::vector<int>& epocas) {
    if (epocas.empty())
        return;
    QVariantList valores;
    for (int n : epocas)
        valores << n;
    const QString prefixo = esquema.isEmpty() ? QString() : esquema + QLatin1Char('.');
    for (const SMarcaFim& m : kMarcasFim)
        ExecutaSQL(QStringLiteral("UPDATE %1%2 SET %3=0 WHERE %3<>0 AND %3 NOT IN (%4)")
                       .arg(prefixo, QLatin1String(m.tabela), QLatin1String(m.coluna),
                            SqlPlaceholders(valores.size())),
                   valores, db);
}

void TabHora::AcertaFimEpocas(const QString& caminho, const std::vector<int>& epocas) {
    CADODatabase db;
    try {
        db.Open(caminho);
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return;
    }
    if (epocas.empty())
        return;
    CADOTransaction t(&db);
    AcertaFimEpocasEm(&db, QString(), epocas);
    t.Commit();
}

void TabHora::CopiaNomesEpocaBD(CADODatabase* novo, int numEpoca) {
    const TEpoca* epoca = GetEpoca(numEpoca);
    if (!epoca)
        return;
    const std::pair<const char*, int> nomes[] = {{"Dias", epoca->GetIndiceTabNomeDias()},
                                                 {"Horas", epoca->GetIndiceTabNomeHoras()},
                                                 {"HorasExtra", epoca->GetIndiceTabNomeHorasExtra()}};
    for (const auto& [tabela, indice] : nomes) {
        const QString t = QLatin1String(tabela);
        // The default names (index 0) are written once, with the first term that needs them.
        for (int i : {indice, 0}) {
            if (HaLinhas(QStringLiteral("SELECT 1 FROM main.%1 WHERE NumEpoca=?").arg(t), {i}, novo))
                continue;
            CopiaLinhas(BD(), novo, t, QStringLiteral("NumEpoca=?"), {i});
        }
    }
}

bool TabHora::CopiaBaseDados(const QString& caminho, const std::vector<int>& epocas) {
    if (epocas.empty())
        return false;
    const QString alvoTexto = CaminhoCopiaBaseDados(caminho);
    const fs::path alvo = Caminho(alvoTexto);
    CADODatabase* db = nullptr;
    try {
        db = BD();
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    // The open file and those beside it are never the target, whatever path leads to them.
    if (CBasesAbertas::Contem(alvoTexto)) {
        ShowErrorBox(CBasesAbertas::Recusa(alvoTexto));
        return false;
    }
    // Nothing is written where the target cannot be replaced: another program has it open, or
    // its folder takes no new file (the target is named, never the temporary file).
    std::error_code ec;
    const bool existe = fs::exists(fs::symlink_status(alvo, ec));
    if (RecusaLadosEmUso(alvo, alvoTexto))
        return false;
    if (!Substituivel(alvo) || (existe && !PastaGravavel(alvo))) {
        RecusaRemover(alvoTexto);
        return false;
    }
    if (!PastaGravavel(alvo)) {
        ShowErrorBox(QStringLiteral("Não é possivel criar o ficheiro: %1.").arg(alvoTexto), QString(),
                     QString());
        return false;
    }
    const fs::path temporario = CaminhoTemporario(alvo);
    const QString tempTexto = TextoCaminho(temporario);
    try {
        // The new file: the schema's tables and keys, no rows.
        CADOXCatalog catalogo;
        catalogo.CreateDatabase(tempTexto);
        CADODatabase novo;
        novo.Open(tempTexto);
        {
            CADOTransaction t(&novo);
            for (const STableDef& def : CDatabaseSchema::PermanentTables())
                novo.Execute(CDatabaseSchema::CreateTableSql(def));
            t.Commit();
            novo.Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        {
            // The open file is read through the program's own connection, in one read: the copy
            // works whether or not the user may write that file, and whatever its name is now.
            CADOOperacao operacao(db);
            CADOLeitura leitura(db);
            CADOTransaction t(&novo);
            for (const char* tabela : kTabelasGlobais)
                CopiaLinhas(db, &novo, QLatin1String(tabela));
            for (int n : epocas) {
                // The term's own row first, then every table that holds its rows.
                for (const char* tabela : TabelasDaEpoca())
                    CopiaLinhas(db, &novo, QLatin1String(tabela), QStringLiteral("NumEpoca=?"), {n});
                CopiaNomesEpocaBD(&novo, n);
            }
            AcertaFimEpocasEm(&novo, QString(), epocas);
            t.Commit();
        }
        novo.Close();
    } catch (const CADOException& e) {
        RemoveFicheiroBD(temporario);
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    // The old file goes with its side files, and only when nobody has it open now that the copy
    // is made.
    if (RecusaLadosEmUso(alvo, alvoTexto)) {
        RemoveFicheiroBD(temporario);
        return false;
    }
    if (!Substituivel(alvo) || !RemoveLados(alvo)) {
        RemoveFicheiroBD(temporario);
        RecusaRemover(alvoTexto);
        return false;
    }
    fs::rename(temporario, alvo, ec);
    if (ec) {
        RemoveFicheiroBD(temporario);
        RecusaRemover(alvoTexto);
        return false;
    }
    return true;
}
