// The platform imports against hostile and large files: the time (and the peak memory) of reading
// a file with very many attributes on one element and a file over the size limit; the shapes of
// the probes that held the parser for minutes, kept within the bounds the reading accepts (the
// time per MB of each against a plain file of the same size, and the longest stretch between two
// reports of the read, which is how long a cancel may wait); the probe files themselves, refused;
// NONIO imports into the open term of the small demo school whose records write as many rows as
// allowed (lessons of classes times teachers, lessons of classes only, course plans) beside a plain
// one, each with its time per MB until the commit and in all, and the longest stretch between two
// reports until the commit; the shapes that held the window after the commit, within the bounds of
// the records a file may add (lessons of new classes, up to every class new with some 150 lessons,
// lessons of as many teachers as a record allows, a file of the largest size in Windows-1252), each
// with its time per MB until the commit and in all, the open term's build included, and the
// longest stretch between two reports in all with where it began (the window's step, the step of
// the term's build, or the end of the import), against the goal that the benchmark prints (and one
// past the bound of new classes, refused); and the time of NONIO imports of many rooms, and of many
// subjects with two lessons each (teachers, classes and course plans in proportion). Each
// measurement runs in a child process of its own, so that its peak memory is its own; pinned to one
// core (taskset -c N) it measures the window as on an idle machine.
//
//   bench_importacao [atributos=40000,80000,200000] [formas=3,30] [importacoes=1,3] [so=<texto>]
//                    [salas=2000,5000,10000,20000] [disciplinas=500,1000,2000,4000] [mb=30,40]
//                    [limite=600]
//
// `formas` are the sizes in MB of the shapes and probes, `importacoes` those of the imports of
// records at the row bound (only the imports whose name holds `so`, as of the shapes within the
// bounds of new records); `limite` is the time in seconds after which a child is stopped (and "não
// acabou" printed). An empty list (`salas=`) leaves its part out.
#include "DemoSchool.h"
#include "db/ADODatabase.h"
#include "interchange/ImportacaoXml.h"
#include "interchange/LinhasRegisto.h"
#include "interchange/RegistosNovos.h"
#include "interchange/VerificacaoXml.h"
#include "interchange/XmlDocumento.h"
#include "model/BugData.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<int> Lista(const QString& texto) {
    std::vector<int> v;
    for (const QString& n : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
        v.push_back(n.toInt());
    return v;
}

QString Argumento(const QStringList& args, const QString& nome, const QString& defeito) {
    for (const QString& a : args)
        if (a.startsWith(nome + QLatin1Char('=')))
            return a.mid(nome.size() + 1);
    return defeito;
}

bool Escreve(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

double MB(qint64 bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs the measurement in a child process, stopped after `limite` seconds; prints its line, its
// time and its peak memory.
void Mede(const QString& nome, int limite, const std::function<QString()>& medida) {
    std::fflush(stdout);
    QElapsedTimer relogio;
    relogio.start();
    const pid_t filho = ::fork();
    if (filho == 0) {
        const QString texto = medida();
        std::printf("%s", qPrintable(texto));
        std::fflush(stdout);
        ::_exit(0);
    }
    int estado = 0;
    struct rusage uso {};
    bool acabou = false;
    while (true) {
        const pid_t r = ::wait4(filho, &estado, WNOHANG, &uso);
        if (r == filho) {
            acabou = true;
            break;
        }
        if (relogio.elapsed() > limite * 1000LL) {
            ::kill(filho, SIGKILL);
            ::wait4(filho, &estado, 0, &uso);
            break;
        }
        ::usleep(20000);
    }
    std::printf("%-42s %s %9.2f s, memória máxima %7.1f MB\n", qPrintable(nome),
                acabou ? "acabou em" : "NÃO ACABOU, parado aos",
                static_cast<double>(relogio.elapsed()) / 1000.0, static_cast<double>(uso.ru_maxrss) / 1024.0);
}

QByteArray FicheiroAtributos(int n) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES><Sala";
    for (int i = 0; i < n; ++i)
        xml += " a" + QByteArray::number(i) + "=\"\"";
    xml += "><Nome>S</Nome><Codigo>1</Codigo><Sigla>S</Sigla></Sala></ENTIDADES>\n";
    return xml;
}

QByteArray FicheiroDocentes(qint64 bytes) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    xml.reserve(bytes + 200);
    for (int i = 0; xml.size() < bytes; ++i)
        xml += "  <Professor>\n    <Codigo>D" + QByteArray::number(i) + "</Codigo>\n    <Nome>Docente " +
               QByteArray::number(i) +
               "</Nome>\n    <Categoria>Professor</Categoria>\n    <AreaCientifica>500</AreaCientifica>\n"
               "  </Professor>\n";
    xml += "</ENTIDADES>\n";
    return xml;
}

QByteArray FicheiroSalas(int n) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    for (int i = 1; i <= n; ++i)
        xml += "  <Sala><Nome>Sala " + QByteArray::number(i) + "</Nome><Codigo>" +
               QByteArray::number(1000 + i) + "</Codigo><Sigla>B" + QByteArray::number(i) +
               "</Sigla><Capacidade>30</Capacidade><Caracteristica>Normal</Caracteristica></Sala>\n";
    xml += "</ENTIDADES>\n";
    return xml;
}

// Subjects D1..Dn, each in the plan of course C<i % 20> and taught by teacher P<i % (n/5)>, with a
// theory and a practice lesson of two periods for class T<i % (n/7)>.
void FicheirosDisciplinas(int n, QByteArray& entidades, QByteArray& aulas) {
    const int professores = std::max(1, n / 5);
    const int turmas = std::max(1, n / 7);
    entidades = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    for (int i = 1; i <= n; ++i)
        entidades += "  <Disciplina><Codigo>D" + QByteArray::number(i) + "</Codigo><Sigla>DS" +
                     QByteArray::number(i) + "</Sigla><Nome>Disciplina " + QByteArray::number(i) +
                     "</Nome></Disciplina>\n";
    for (int i = 1; i <= professores; ++i)
        entidades +=
            "  <Professor><Codigo>P" + QByteArray::number(i) + "</Codigo><Nome>Docente " +
            QByteArray::number(i) +
            "</Nome><Categoria>Professor</Categoria><AreaCientifica>500</AreaCientifica></Professor>\n";
    for (int c = 0; c < 20; ++c) {
        entidades += "  <Curso><Codigo>C" + QByteArray::number(c) + "</Codigo><Sigla>CS" +
                     QByteArray::number(c) + "</Sigla><Nome>Curso " + QByteArray::number(c) +
                     "</Nome><PlanoCurricular><Codigo>PL" + QByteArray::number(c) + "</Codigo><Ano>10</Ano>";
        for (int i = 1 + c; i <= n; i += 20)
            entidades += "<DisciplinaDoPlano><CodigoDisciplina>D" + QByteArray::number(i) +
                         "</CodigoDisciplina></DisciplinaDoPlano>";
        entidades += "</PlanoCurricular></Curso>\n";
    }
    entidades += "</ENTIDADES>\n";
    aulas = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FILEAULAS>\n";
    for (int i = 1; i <= n; ++i) {
        aulas += "  <AulasDisciplina><CodigoDisciplina>D" + QByteArray::number(i) + "</CodigoDisciplina>";
        for (const char* tipo : {"T", "PL"})
            aulas += "<Aula><Tipologias><Nome>" + QByteArray(tipo) +
                     "</Nome><NumSlots>2</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>P" +
                     QByteArray::number(1 + i % professores) +
                     "</CodigoProfessor></GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25"
                     "</NumAlunos><NomeTurma>T" +
                     QByteArray::number(1 + i % turmas) + "</NomeTurma></Turno></Aula>";
        aulas += "</AulasDisciplina>\n";
    }
    aulas += "</FILEAULAS>\n";
}

QString ImportaDisciplinas(const QString& pasta, int n) {
    const QString bd = pasta + QStringLiteral("/disciplinas%1.mdb").arg(n);
    QString erro;
    if (!CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(bd, false, &erro))
        return QStringLiteral("  %1\n").arg(erro);
    QByteArray xmlEntidades;
    QByteArray xmlAulas;
    FicheirosDisciplinas(n, xmlEntidades, xmlAulas);
    const QString atributos = pasta + QStringLiteral("/atributos.xml");
    const QString entidades = pasta + QStringLiteral("/entidades%1.xml").arg(n);
    const QString aulas = pasta + QStringLiteral("/aulas%1.xml").arg(n);
    Escreve(atributos, "<FILEATRIBUTOS/>");
    Escreve(entidades, xmlEntidades);
    Escreve(aulas, xmlAulas);
    TabHora tab(bd, pasta);
    std::vector<BugData> erros;
    QElapsedTimer relogio;
    relogio.start();
    const bool feito = CImportacaoXml(&tab, CImportacaoXml::Nonio)
                           .Importa(tab.GetEpoca(), {atributos, entidades, aulas}, erros);
    return QStringLiteral("  %1 em %2 s (%3 linhas de problemas)\n")
        .arg(feito ? QStringLiteral("importado") : QStringLiteral("falhou"))
        .arg(static_cast<double>(relogio.nsecsElapsed()) / 1e9, 0, 'f', 3)
        .arg(erros.size());
}

QString Leitura(const QString& caminho) {
    QElapsedTimer relogio;
    relogio.start();
    // The longest stretch without a report: how long a cancel may wait for the read to stop.
    qint64 ultimo = 0;
    qint64 maior = 0;
    CXmlDocumento documento;
    QString razao;
    const bool lido = documento.Carrega(caminho, razao, [&](const SAndamentoLeitura&) {
        const qint64 agora = relogio.nsecsElapsed();
        maior = std::max(maior, agora - ultimo);
        ultimo = agora;
        return true;
    });
    const qint64 fim = relogio.nsecsElapsed();
    maior = std::max(maior, fim - ultimo);
    const double segundos = static_cast<double>(fim) / 1e9;
    return QStringLiteral("  %1 em %2 s, %3 s por MB, avisos a cada %4 s no máximo%5\n")
        .arg(lido ? QStringLiteral("lido") : QStringLiteral("recusado"))
        .arg(segundos, 0, 'f', 3)
        .arg(segundos / std::max(MB(QFileInfo(caminho).size()), 1e-6), 0, 'f', 3)
        .arg(static_cast<double>(maior) / 1e9, 0, 'f', 3)
        .arg(lido ? QString() : QStringLiteral(": ") + razao.left(120));
}

// The shapes of the probes within the bounds of the reading, of about `bytes` bytes.

// Names: elements of as many distinct names as allowed, one after the other, over and over, each
// with a value that keeps them within the bound of nodes.
QByteArray FormaNomes(qint64 bytes) {
    // The declaration's name, the root's and the value's count too.
    const int nomes = CVerificacaoXml::MaxNomes - 3;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    xml.reserve(bytes + 4096);
    for (int i = 0; xml.size() < bytes; i = (i + 1) % nomes)
        xml += "<n" + QByteArray::number(i) + " v=\"0123456789\"/>\n";
    return xml + "</ENTIDADES>\n";
}

// Blanks: elements whose texts are blanks, each of its own (libxml2 would keep them with the
// names).
QByteArray FormaBrancos(qint64 bytes) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>";
    xml.reserve(bytes + 64);
    const char brancos[] = {' ', '\t', '\n'};
    for (int i = 0; xml.size() < bytes; ++i) {
        xml += "<a>";
        for (int k = 0, v = i; k < 20; ++k, v /= 3)
            xml += brancos[v % 3];
        xml += "</a>";
    }
    return xml + "</ENTIDADES>\n";
}

// Namespaces: the prefixes allowed in scope declared by the two outermost elements, nested as
// deep as allowed, then elements of as many attributes as allowed, each with the outermost prefix
// (libxml2 looks it up through every declaration in scope).
QByteArray FormaPrefixos(qint64 bytes) {
    const int porElemento = CVerificacaoXml::MaxPrefixos;
    const int niveis = CVerificacaoXml::MaxProfundidade - 1;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml.reserve(bytes + 4096);
    for (int n = 0; n < niveis; ++n) {
        xml += "<n" + QByteArray::number(n);
        for (int p = 0; n < CVerificacaoXml::MaxPrefixosEmAlcance / porElemento && p < porElemento; ++p)
            xml += " xmlns:p" + QByteArray::number(n * porElemento + p) + "=\"urn:n" + QByteArray::number(n) +
                   ":" + QByteArray::number(p) + "\"";
        xml += ">\n";
    }
    while (xml.size() < bytes) {
        xml += "<e";
        for (int a = 0; a < CVerificacaoXml::MaxAtributos; ++a)
            xml += " p0:a" + QByteArray::number(a) + "=\"v\"";
        xml += "/>\n";
    }
    for (int n = niveis; n-- > 0;)
        xml += "</n" + QByteArray::number(n) + ">";
    return xml + "\n";
}

// Attributes: elements of as many attributes as allowed, without namespaces.
QByteArray FormaAtributos(qint64 bytes) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    xml.reserve(bytes + 4096);
    while (xml.size() < bytes) {
        xml += "<Sala";
        for (int a = 0; a < CVerificacaoXml::MaxAtributos; ++a)
            xml += " a" + QByteArray::number(a) + "=\"v\"";
        xml += "/>\n";
    }
    return xml + "</ENTIDADES>\n";
}

// Nesting: chains of elements as deep as allowed, one after the other.
QByteArray FormaAninhada(qint64 bytes) {
    const int niveis = CVerificacaoXml::MaxProfundidade - 1;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ENTIDADES>\n";
    xml.reserve(bytes + 4096);
    while (xml.size() < bytes)
        xml += QByteArray("<a>").repeated(niveis) + "x" + QByteArray("</a>").repeated(niveis) + "\n";
    return xml + "</ENTIDADES>\n";
}

// The plain file of teachers in UTF-16LE with its mark: the whole text converted before it is read.
QByteArray FormaUtf16(qint64 bytes) {
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return utf16.encode(
        QString::fromUtf8(FicheiroDocentes(bytes / 2))
            .replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\"")));
}

// The plain file of teachers in Windows-1252, each name with letters outside ASCII: the whole text
// decoded before it is read.
QByteArray FormaWindows1252(qint64 bytes) {
    return QString::fromUtf8(FicheiroDocentes(bytes))
        .replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"Windows-1252\""))
        .replace(QStringLiteral("Docente "), QStringLiteral("Docênte çã "))
        .toLatin1();
}

// The probes: files that held the parser for minutes, each refused now.

// 200,000 attributes on one element, in the text as given.
QByteArray CorpoAtributos(const QByteArray& menor, const QByteArray& aspa, qint64 bytes) {
    QByteArray xml = menor + "ENTIDADES>" + menor + "Sala";
    for (int i = 0; xml.size() < bytes; ++i)
        xml += " a" + QByteArray::number(i) + "=" + aspa + "v" + aspa;
    return xml + ">" + menor + "/Sala>" + menor + "/ENTIDADES>\n";
}

// IBM037 (EBCDIC) of the ASCII text.
QByteArray ParaEbcdic(const QByteArray& ascii) {
    QByteArray e(ascii.size(), '\x40');
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        const char c = ascii[i];
        uchar b = 0x40;
        if (c >= 'a' && c <= 'i')
            b = 0x81 + (c - 'a');
        else if (c >= 'j' && c <= 'r')
            b = 0x91 + (c - 'j');
        else if (c >= 's' && c <= 'z')
            b = 0xA2 + (c - 's');
        else if (c >= 'A' && c <= 'I')
            b = 0xC1 + (c - 'A');
        else if (c >= 'J' && c <= 'R')
            b = 0xD1 + (c - 'J');
        else if (c >= 'S' && c <= 'Z')
            b = 0xE2 + (c - 'S');
        else if (c >= '0' && c <= '9')
            b = 0xF0 + (c - '0');
        else {
            const char* de = "<>/=\"'?\n.:-_";
            const uchar para[] = {0x4C, 0x6E, 0x61, 0x7E, 0x7F, 0x7D, 0x6F, 0x25, 0x4B, 0x7A, 0x60, 0x6D};
            if (const char* k = std::strchr(de, c); k && *k)
                b = para[k - de];
        }
        e[i] = static_cast<char>(b);
    }
    return e;
}

QByteArray Utf16LE(const QByteArray& ascii) {
    QByteArray u;
    u.reserve(ascii.size() * 2);
    for (char c : ascii)
        u.append(c).append('\0');
    return u;
}

// The distinct names of the probes: elements <nNNNNNNN/>, each of a name of its own.
QByteArray NomesDistintos(qint64 bytes) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<R>\n";
    xml.reserve(bytes + 64);
    for (int i = 0; xml.size() < bytes; ++i)
        xml += "<n" + QByteArray::number(10'000'000 + i) + "/>\n";
    return xml + "</R>\n";
}

// The namespace storm of the probes: 250 nested elements, each declaring 255 prefixes, then
// elements of 255 attributes with the outermost prefix.
QByteArray TempestadePrefixos(qint64 bytes) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n";
    xml.reserve(bytes + 4096);
    for (int n = 0; n < 250; ++n) {
        xml += "<n" + QByteArray::number(n);
        for (int p = 0; p < 255; ++p)
            xml += " xmlns:q" + QByteArray::number(n) + "_" + QByteArray::number(p) + "='u'";
        xml += ">";
    }
    while (xml.size() < bytes) {
        xml += "<e";
        for (int a = 0; a < 255; ++a)
            xml += " q0_0:a" + QByteArray::number(a) + "='v'";
        xml += "/>\n";
    }
    for (int n = 250; n-- > 0;)
        xml += "</n" + QByteArray::number(n) + ">";
    return xml;
}

QString ImportaSalas(const QString& pasta, int n) {
    const QString bd = pasta + QStringLiteral("/salas%1.mdb").arg(n);
    QString erro;
    if (!CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(bd, false, &erro))
        return QStringLiteral("  %1\n").arg(erro);
    const QString atributos = pasta + QStringLiteral("/atributos.xml");
    const QString entidades = pasta + QStringLiteral("/salas%1.xml").arg(n);
    const QString aulas = pasta + QStringLiteral("/aulas.xml");
    Escreve(atributos, "<FILEATRIBUTOS/>");
    Escreve(entidades, FicheiroSalas(n));
    Escreve(aulas, "<FILEAULAS/>");
    TabHora tab(bd, pasta);
    std::vector<BugData> erros;
    QElapsedTimer relogio;
    relogio.start();
    const bool feito = CImportacaoXml(&tab, CImportacaoXml::Nonio)
                           .Importa(tab.GetEpoca(), {atributos, entidades, aulas}, erros);
    return QStringLiteral("  %1 em %2 s (%3 salas na memória, %4 linhas de problemas)\n")
        .arg(feito ? QStringLiteral("importado") : QStringLiteral("falhou"))
        .arg(static_cast<double>(relogio.nsecsElapsed()) / 1e9, 0, 'f', 3)
        .arg(tab.GetSalas().size())
        .arg(erros.size());
}

// The reports of an import run on the calling thread, timed: the longest stretch between two
// of them until the commit (how long the window would go without its events, and a cancel wait),
// and when the commit came.
class CProgressoMedido : public CProgressoImportacao {
public:
    CProgressoMedido() { m_Relogio.start(); }
    void Etapa(const QString& texto) override {
        Marca();
        m_sEtapa = texto;
        m_sEtapaSolucao.clear();
    }
    void Leitura(const SAndamentoLeitura&) override { Marca(); }
    void Registo() override { Marca(); }
    void Linha() override { Marca(); }
    void Constroi(qint64 feitos, qint64 total) override {
        Marca();
        m_sPasso = QStringLiteral(" (passo %1 de %2%3)").arg(feitos).arg(total).arg(m_sEtapaSolucao);
    }
    void EtapaSolucao(EEtapaBuild etapa) override {
        static const char* const nomes[NumEtapasBuild] = {
            "turmas em módulos",      "grupos de disciplinas", "espaçamentos",
            "docentes dos módulos",   "módulos colocados",     "docentes dos módulos fixos",
            "módulos fora da grelha", "posições dos módulos",  "contagens das turmas e docentes",
            "módulos de volta",       "módulos impossíveis"};
        m_sEtapaSolucao =
            QStringLiteral(", construção: ") + QString::fromUtf8(nomes[static_cast<int>(etapa)]);
    }
    bool IsCancelado() const override { return false; }
    void Irrevogavel() override {
        Marca();
        m_nGravado = m_nUltimo;
    }
    void Executa(const std::function<void()>& trabalho) override { trabalho(); }

    // The import has returned: its end is taken as a last report.
    void Fim() {
        m_sPasso += QStringLiteral(", até ao fim da importação");
        Marca();
    }
    // The longest stretch between two reports until the commit, and in all.
    double Maior() const { return static_cast<double>(m_nMaior) / 1e9; }
    double MaiorEmTudo() const { return static_cast<double>(m_nMaiorEmTudo) / 1e9; }
    double Gravado() const { return static_cast<double>(m_nGravado) / 1e9; }
    // Where the longest stretch in all began: the step, and the build's step when it was one.
    const QString& OndeMaior() const { return m_sOndeMaior; }

private:
    void Marca() {
        const qint64 agora = m_Relogio.nsecsElapsed();
        if (m_nGravado == 0)
            m_nMaior = std::max(m_nMaior, agora - m_nUltimo);
        if (agora - m_nUltimo > m_nMaiorEmTudo) {
            m_nMaiorEmTudo = agora - m_nUltimo;
            m_sOndeMaior = m_sEtapa + m_sPasso;
        }
        m_nUltimo = agora;
        m_sPasso.clear();
    }

    QString m_sEtapa;
    QString m_sEtapaSolucao;
    QString m_sPasso;
    QString m_sOndeMaior;
    QElapsedTimer m_Relogio;
    qint64 m_nUltimo = 0;
    qint64 m_nMaior = 0;
    qint64 m_nMaiorEmTudo = 0;
    qint64 m_nGravado = 0;
};

struct SFicheirosNonio {
    QByteArray entidades;
    QByteArray aulas;
};

const QByteArray kCabecalho = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// How the lessons of FormaAulas name their subjects and classes, when not as in a large school.
struct SCicloAulas {
    // The subjects D1..Dn over and over (0: each lesson a subject of its own).
    int disciplinas = 0;
    // The classes, one after another over and over, of so many (0: those of a large school, a
    // hundred, each lesson from its own place among them).
    int turmas = 0;
    // The classes' names: this text and their number.
    QByteArray nomeTurma = "T";
};

// Lessons of `turmas` classes and `docentes` teachers each, every one of a subject of its own,
// until the lessons file weighs `bytes`; the entities name the subjects and teachers. The classes
// and teachers are those of a large school: a hundred classes and fifty teachers (or as many as a
// lesson names); `ciclo` names them otherwise.
SFicheirosNonio FormaAulas(qint64 bytes, int turmas, int docentes, const SCicloAulas& ciclo = {}) {
    SFicheirosNonio f;
    const int professores = std::max(docentes, 50);
    const int grupo = std::max(turmas, 100);
    f.entidades = kCabecalho + "<ENTIDADES>\n";
    for (int p = 1; p <= professores; ++p)
        f.entidades +=
            "  <Professor><Codigo>P" + QByteArray::number(p) + "</Codigo><Nome>Docente " +
            QByteArray::number(p) +
            "</Nome><Categoria>Professor</Categoria><AreaCientifica>500</AreaCientifica></Professor>\n";
    f.aulas = kCabecalho + "<FILEAULAS>\n";
    f.aulas.reserve(bytes + 4096);
    qint64 turmasNomeadas = 0;
    for (int i = 1; f.aulas.size() < bytes; ++i) {
        const bool novaDisciplina = ciclo.disciplinas <= 0 || i <= ciclo.disciplinas;
        const QByteArray n = QByteArray::number(ciclo.disciplinas > 0 ? 1 + (i - 1) % ciclo.disciplinas : i);
        if (novaDisciplina)
            f.entidades += "  <Disciplina><Codigo>D" + n + "</Codigo><Sigla>DS" + n +
                           "</Sigla><Nome>Disciplina " + n + "</Nome></Disciplina>\n";
        f.aulas += "  <AulasDisciplina><CodigoDisciplina>D" + n +
                   "</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome><NumSlots>2</NumSlots></Tipologias>"
                   "<GrupoProfessores>";
        for (int j = 0; j < docentes; ++j)
            f.aulas +=
                "<CodigoProfessor>P" + QByteArray::number(1 + (i + j) % professores) + "</CodigoProfessor>";
        f.aulas += "</GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25</NumAlunos>";
        for (int k = 0; k < turmas; ++k) {
            const qint64 t = ciclo.turmas > 0 ? 1 + turmasNomeadas++ % ciclo.turmas : 1 + (i + k) % grupo;
            f.aulas += "<NomeTurma>" + ciclo.nomeTurma + QByteArray::number(t) + "</NomeTurma>";
        }
        f.aulas += "</Turno></Aula></AulasDisciplina>\n";
    }
    f.entidades += "</ENTIDADES>\n";
    f.aulas += "</FILEAULAS>\n";
    return f;
}

// Courses of one plan of `disciplinas` subjects each, until the entities weigh `bytes`; no lessons.
SFicheirosNonio FormaPlanos(qint64 bytes, int disciplinas) {
    SFicheirosNonio f;
    f.entidades = kCabecalho + "<ENTIDADES>\n";
    f.entidades.reserve(bytes + 4096);
    for (int c = 1; f.entidades.size() < bytes; ++c) {
        const QByteArray n = QByteArray::number(c);
        f.entidades += "  <Curso><Codigo>C" + n + "</Codigo><Sigla>CS" + n + "</Sigla><Nome>Curso " + n +
                       "</Nome><PlanoCurricular><Codigo>PL" + n + "</Codigo><Ano>10</Ano>";
        for (int d = 1; d <= disciplinas; ++d)
            f.entidades += "<DisciplinaDoPlano><CodigoDisciplina>D" + QByteArray::number(d) +
                           "</CodigoDisciplina></DisciplinaDoPlano>";
        f.entidades += "</PlanoCurricular></Curso>\n";
    }
    f.entidades += "</ENTIDADES>\n";
    f.aulas = kCabecalho + "<FILEAULAS/>\n";
    return f;
}

// The rows of the lessons and plans in the database.
qint64 LinhasEscritas(TabHora& tab) {
    qint64 linhas = 0;
    sqlite3_exec(
        tab.GetDatabase()->GetHandle(),
        "SELECT (SELECT COUNT(*) FROM AtribuicaoDocentes) + (SELECT COUNT(*) FROM AtribuicaoDisciplinas) + "
        "(SELECT COUNT(*) FROM DuracaoAulas) + (SELECT COUNT(*) FROM CodigoPlanoCursosXml)",
        [](void* dados, int, char** valores, char**) {
            *static_cast<qint64*>(dados) = valores[0] ? std::atoll(valores[0]) : 0;
            return 0;
        },
        &linhas, nullptr);
    return linhas;
}

// The boxes of an import, counted and the first kept, not written out.
class CCaixasContadas : public CMessageHandler {
public:
    void ShowError(const QString& texto) override {
        if (caixas++ == 0)
            primeira = texto.simplified();
    }
    int Ask(const QString&, int) override { return IDYES; }
    void ShowNotice(const QString& texto, int) override { ShowError(texto); }
    void ShowBox(const QString& texto, const QString&, int) override { ShowError(texto); }

    int caixas = 0;
    QString primeira;
};

// What an import within the bounds must keep to: its time, the build of the open term
// included, and the longest the window may go without a report.
constexpr double kObjectivoSegundosPorMB = 10.0;
constexpr double kObjectivoIntervalo = 1.0;

// A NONIO import of the files into the open term of the small demo school: its time per MB of
// the files until the commit and in all (the open term built again included), the longest
// stretch between its reports until the commit and in all, and the rows written.
QString ImportaForma(const QString& pasta, const SFicheirosNonio& f) {
    const QString bd = pasta + QStringLiteral("/forma.mdb");
    QFile::remove(bd);
    QString erro;
    if (!CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(bd, false, &erro))
        return QStringLiteral("  %1\n").arg(erro);
    const QString atributos = pasta + QStringLiteral("/atributos.xml");
    const QString entidades = pasta + QStringLiteral("/entidades.xml");
    const QString aulas = pasta + QStringLiteral("/aulas.xml");
    Escreve(atributos, "<FILEATRIBUTOS/>");
    Escreve(entidades, f.entidades);
    Escreve(aulas, f.aulas);
    TabHora tab(bd, pasta);
    const qint64 antes = LinhasEscritas(tab);
    std::vector<BugData> erros;
    CProgressoMedido progresso;
    CImportacaoXml importacao(&tab, CImportacaoXml::Nonio);
    importacao.SetProgresso(&progresso);
    auto caixas = std::make_shared<CCaixasContadas>();
    CMessageHandler::Install(caixas);
    QElapsedTimer relogio;
    relogio.start();
    const bool feito = importacao.Importa(tab.GetEpoca(), {atributos, entidades, aulas}, erros);
    const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    progresso.Fim();
    CMessageHandler::Install(nullptr);
    const double mb = std::max(MB(f.entidades.size() + f.aulas.size()), 1e-6);
    if (!feito)
        return QStringLiteral("  recusado em %1 s: %2\n").arg(segundos, 0, 'f', 3).arg(caixas->primeira);
    const bool cumpre =
        segundos / mb <= kObjectivoSegundosPorMB && progresso.MaiorEmTudo() <= kObjectivoIntervalo;
    return QStringLiteral(
               "  importado em %1 s (gravado aos %2 s): %3 s por MB até gravar, %4 s em tudo; avisos a "
               "cada %5 s no máximo até gravar, %6 s em tudo (depois de \"%11\"); %7 registos de aulas e "
               "planos, %8 linhas de problemas, %9 caixas; %10\n")
        .arg(segundos, 0, 'f', 3)
        .arg(progresso.Gravado(), 0, 'f', 3)
        .arg(progresso.Gravado() / mb, 0, 'f', 3)
        .arg(segundos / mb, 0, 'f', 3)
        .arg(progresso.Maior(), 0, 'f', 3)
        .arg(progresso.MaiorEmTudo(), 0, 'f', 3)
        .arg(LinhasEscritas(tab) - antes)
        .arg(erros.size())
        .arg(caixas->caixas)
        .arg(cumpre ? QStringLiteral("dentro do objetivo") : QStringLiteral("FORA DO OBJETIVO"))
        .arg(progresso.OndeMaior());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const std::vector<int> atributos =
        Lista(Argumento(args, QStringLiteral("atributos"), QStringLiteral("40000,80000,200000")));
    const std::vector<int> formas = Lista(Argumento(args, QStringLiteral("formas"), QStringLiteral("3,30")));
    const std::vector<int> salas =
        Lista(Argumento(args, QStringLiteral("salas"), QStringLiteral("2000,5000,10000,20000")));
    const std::vector<int> disciplinas =
        Lista(Argumento(args, QStringLiteral("disciplinas"), QStringLiteral("500,1000,2000,4000")));
    const std::vector<int> mbs = Lista(Argumento(args, QStringLiteral("mb"), QStringLiteral("30,40")));
    std::vector<double> importacoes;
    for (const QString& n : Argumento(args, QStringLiteral("importacoes"), QStringLiteral("1,3"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts))
        importacoes.push_back(n.toDouble());
    const int limite = Argumento(args, QStringLiteral("limite"), QStringLiteral("600")).toInt();
    const QString so = Argumento(args, QStringLiteral("so"), QString());
    QTemporaryDir pasta;
    // A NONIO import of a shape whose name holds `so`, measured in a child of its own.
    const auto importaSeEscolhida = [&](const QString& nome, const std::function<SFicheirosNonio()>& faz) {
        if (!nome.contains(so))
            return;
        const SFicheirosNonio f = faz();
        Mede(QStringLiteral("%1 (%2 MB)").arg(nome).arg(MB(f.entidades.size() + f.aulas.size()), 0, 'f', 1),
             limite, [&pasta, f] { return ImportaForma(pasta.path(), f); });
    };

    std::printf("Um elemento com muitos atributos:\n");
    for (int n : atributos) {
        const QString caminho = pasta.filePath(QStringLiteral("atributos%1.xml").arg(n));
        Escreve(caminho, FicheiroAtributos(n));
        Mede(QStringLiteral("%1 atributos (%2 MB)").arg(n).arg(MB(QFileInfo(caminho).size()), 0, 'f', 2),
             limite, [caminho] { return Leitura(caminho); });
    }

    std::printf("Um ficheiro de docentes grande (lido, não importado):\n");
    for (int mb : mbs) {
        const QString caminho = pasta.filePath(QStringLiteral("docentes%1.xml").arg(mb));
        Escreve(caminho, FicheiroDocentes(static_cast<qint64>(mb) * 1024 * 1024));
        Mede(QStringLiteral("docentes (%1 MB)").arg(MB(QFileInfo(caminho).size()), 0, 'f', 1), limite,
             [caminho] { return Leitura(caminho); });
        QFile::remove(caminho);
    }

    {
        // The densest tree the reading accepts: as many nodes as it takes, each of a few bytes.
        const QString caminho = pasta.filePath(QStringLiteral("densos.xml"));
        QByteArray xml = "<R>";
        for (int i = 0; i < 999'999; ++i)
            xml += "<a>1</a>";
        Escreve(caminho, xml + "</R>");
        Mede(QStringLiteral("2 milhões de nós (%1 MB)").arg(MB(QFileInfo(caminho).size()), 0, 'f', 1), limite,
             [caminho] { return Leitura(caminho); });
        QFile::remove(caminho);
    }

    for (int mb : formas) {
        const qint64 bytes = static_cast<qint64>(mb) * 1024 * 1024;
        // Each file made only when its turn comes, so that a child holds no other.
        struct SForma {
            const char* nome;
            std::function<QByteArray()> faz;
        };
        auto mede = [&](const SForma& f) {
            const QString caminho = pasta.filePath(QStringLiteral("forma.xml"));
            const QByteArray xml = f.faz();
            Escreve(caminho, xml);
            Mede(QStringLiteral("%1 (%2 MB)").arg(QString::fromUtf8(f.nome)).arg(MB(xml.size()), 0, 'f', 1),
                 limite, [caminho] { return Leitura(caminho); });
            QFile::remove(caminho);
        };
        std::printf("As formas das sondas dentro dos limites, %d MB (lidas):\n", mb);
        for (const SForma& f : {SForma{"simples (docentes)", [=] { return FicheiroDocentes(bytes); }},
                                SForma{"prefixos no limite", [=] { return FormaPrefixos(bytes); }},
                                SForma{"atributos no limite", [=] { return FormaAtributos(bytes); }},
                                SForma{"profundidade no limite", [=] { return FormaAninhada(bytes); }},
                                SForma{"nomes diferentes no limite", [=] { return FormaNomes(bytes); }},
                                SForma{"textos brancos diferentes", [=] { return FormaBrancos(bytes); }},
                                SForma{"simples em UTF-16", [=] { return FormaUtf16(bytes); }},
                                SForma{"simples em Windows-1252", [=] { return FormaWindows1252(bytes); }}})
            mede(f);
        std::printf("As sondas, %d MB (recusadas):\n", mb);
        const QByteArray declaracaoUtf16 = "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>\n";
        for (const SForma& f :
             {SForma{"UTF-7, cada < escrito +ADw-",
                     [=] {
                         return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n" +
                                CorpoAtributos("+ADw-", "+ACI-", bytes);
                     }},
              SForma{"IBM037 (EBCDIC) inteiro",
                     [=] {
                         return ParaEbcdic("<?xml version=\"1.0\" encoding=\"IBM037\"?>\n" +
                                           CorpoAtributos("<", "'", bytes));
                     }},
              SForma{"IBM037 depois de declaração ASCII",
                     [=] {
                         return "<?xml version=\"1.0\" encoding=\"IBM037\"?>\n" +
                                ParaEbcdic(CorpoAtributos("<", "'", bytes));
                     }},
              SForma{"UTF-16LE depois de declaração ASCII",
                     [=] { return declaracaoUtf16 + Utf16LE(CorpoAtributos("<", "'", bytes / 2)); }},
              SForma{"UCS-2 depois de declaração ASCII",
                     [=] {
                         return "<?xml version=\"1.0\" encoding=\"UCS-2\"?>\n" +
                                Utf16LE(CorpoAtributos("<", "'", bytes / 2));
                     }},
              SForma{"marca UTF-8, declaração e texto UTF-16LE",
                     [=] {
                         return "\xEF\xBB\xBF" +
                                Utf16LE(declaracaoUtf16 + CorpoAtributos("<", "'", bytes / 2));
                     }},
              SForma{"tempestade de prefixos", [=] { return TempestadePrefixos(bytes); }},
              SForma{"um nome diferente por elemento", [=] { return NomesDistintos(bytes); }}})
            mede(f);
    }

    for (double mb : importacoes) {
        const auto bytes = static_cast<qint64>(mb * 1024 * 1024);
        struct SImportacao {
            const char* nome;
            std::function<SFicheirosNonio()> faz;
        };
        // The most rows a record may write: a lesson of as many classes as teachers, one of classes
        // only, each its own, and a course's plan.
        int lado = 1;
        while ((lado + 1) * (CLinhasRegisto::PorTurma + lado + 1) <= CLinhasRegisto::Maximo)
            ++lado;
        const int soTurmas = static_cast<int>(CLinhasRegisto::Maximo / CLinhasRegisto::PorTurma);
        const int plano = static_cast<int>(CLinhasRegisto::Maximo);
        std::printf("Importação NONIO para a época aberta, registos no limite de %lld linhas, %g MB de aulas "
                    "ou planos:\n",
                    static_cast<long long>(CLinhasRegisto::Maximo), mb);
        const QByteArray nomeCruzado = QStringLiteral("aulas de %1 turmas × %1 docentes").arg(lado).toUtf8();
        // One row more than allowed, or a few.
        const int acima = static_cast<int>(CLinhasRegisto::Maximo / lado - CLinhasRegisto::PorTurma + 1);
        const QByteArray nomeAcima = QStringLiteral("aulas de %1 turmas × %2 docentes (acima do limite)")
                                         .arg(lado)
                                         .arg(acima)
                                         .toUtf8();
        const QByteArray nomeTurmas = QStringLiteral("aulas de %1 turmas").arg(soTurmas).toUtf8();
        const QByteArray nomePlanos =
            QStringLiteral("cursos de um plano de %1 disciplinas").arg(plano).toUtf8();
        for (const SImportacao& forma :
             {SImportacao{"simples (1 turma, 1 docente por aula)", [=] { return FormaAulas(bytes, 1, 1); }},
              SImportacao{nomeCruzado.constData(), [=] { return FormaAulas(bytes, lado, lado); }},
              SImportacao{nomeTurmas.constData(), [=] { return FormaAulas(bytes, soTurmas, 0); }},
              SImportacao{nomePlanos.constData(), [=] { return FormaPlanos(bytes, plano); }},
              SImportacao{nomeAcima.constData(), [=] { return FormaAulas(bytes, lado, acima); }}}) {
            importaSeEscolhida(QString::fromUtf8(forma.nome), forma.faz);
        }
    }

    {
        // The shapes that held the window after the commit, kept within the bounds: lessons whose
        // classes are new (as many new classes as a file may add, then those over and over),
        // lessons of as many teachers as a record allows, and a file of the largest size in a
        // single-byte encoding. Each subject has many lessons: a file adds no more subjects than
        // allowed either.
        const int maximo = CRegistosNovos::Maximo;
        const int porAula = static_cast<int>(CLinhasRegisto::Maximo / (CLinhasRegisto::PorTurma + 1));
        const int docentes = static_cast<int>(CLinhasRegisto::Maximo - CLinhasRegisto::PorTurma - 1);
        const SCicloAulas turmasNovas{1000, maximo, "T"};
        struct SReconstrucao {
            QByteArray nome;
            std::function<SFicheirosNonio()> faz;
        };
        const auto mb = [](double m) { return static_cast<qint64>(m * 1024 * 1024); };
        std::printf(
            "Importação NONIO para a época aberta, a época carregada de novo incluída (objetivo: até "
            "%g s por MB em tudo, nenhum intervalo entre avisos acima de %g s); até %d registos novos "
            "de cada tipo:\n",
            kObjectivoSegundosPorMB, kObjectivoIntervalo, maximo);
        const std::vector<SReconstrucao> formasReconstrucao = {
            {QStringLiteral("aulas de %1 turmas novas cada, até %2 turmas").arg(porAula).arg(maximo).toUtf8(),
             [=] { return FormaAulas(mb(1.07), porAula, 1, turmasNovas); }},
            {QStringLiteral("aulas de %1 turmas novas cada, até %2 turmas").arg(porAula).arg(maximo).toUtf8(),
             [=] { return FormaAulas(mb(3.2), porAula, 1, turmasNovas); }},
            // Every class new and of some 150 lessons: the build after the commit at its largest.
            {QStringLiteral("aulas de %1 turmas novas cada, até %2 turmas").arg(porAula).arg(maximo).toUtf8(),
             [=] { return FormaAulas(mb(10), porAula, 1, turmasNovas); }},
            {QStringLiteral("aulas de 1 turma × %1 docentes").arg(docentes).toUtf8(),
             [=] { return FormaAulas(mb(10.5), 1, docentes, SCicloAulas{1000}); }},
            {"aulas de 1 turma e 1 docente em Windows-1252",
             [=] {
                 SFicheirosNonio f = FormaAulas(CXmlDocumento::TamanhoMaximo - 64 * 1024, 1, 1,
                                                SCicloAulas{1000, 100, "Nº "});
                 f.aulas = QString::fromUtf8(f.aulas)
                               .replace(QStringLiteral("encoding=\"UTF-8\""),
                                        QStringLiteral("encoding=\"Windows-1252\""))
                               .toLatin1();
                 return f;
             }},
            {QStringLiteral("aulas de %1 turmas novas cada, até %2 turmas (acima do limite)")
                 .arg(porAula)
                 .arg(maximo + 1)
                 .toUtf8(),
             [=] {
                 return FormaAulas(mb(1.07), porAula, 1, SCicloAulas{1000, maximo + 1, "T"});
             }},
        };
        for (const SReconstrucao& forma : formasReconstrucao) {
            importaSeEscolhida(QString::fromUtf8(forma.nome), forma.faz);
        }
    }

    std::printf("Importação NONIO de salas para a época aberta:\n");
    for (int n : salas)
        Mede(QStringLiteral("%1 salas").arg(n), limite,
             [&pasta, n] { return ImportaSalas(pasta.path(), n); });

    std::printf("Importação NONIO de disciplinas com duas aulas cada para a época aberta:\n");
    for (int n : disciplinas)
        Mede(QStringLiteral("%1 disciplinas").arg(n), limite,
             [&pasta, n] { return ImportaDisciplinas(pasta.path(), n); });
    return 0;
}
