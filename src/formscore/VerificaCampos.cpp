/*
 * Checks and converts typed values without keeping any state. The text checks answer with the
 * message to show, and an empty string means the value passed. VerificaTemposHora reads its number
 * through LeDecimal, so it judges the leading number of the text and not the whole of it.
 */
#include "formscore/VerificaCampos.h"

#include "store/RegrasCarga.h"

#include <QRegularExpression>

#include <algorithm>

bool VerificaCampos::EmailValido(const QString& email) {
    if (email.isEmpty())
        return true;
    static const QRegularExpression padrao(
        QStringLiteral("^[a-zA-Z0-9._-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,4}$"));
    return padrao.match(email).hasMatch();
}

QString VerificaCampos::VerificaTemposHora(const QString& texto, int dias, int horas) {
    if (texto.trimmed().isEmpty())
        return QStringLiteral("Campo <Tempos por Hora> tem que estar preenchido.");
    // A text with no leading number reads as 0, which the load refuses as well.
    if (!CRegrasCarga::IsTemposHoraValido(LeDecimal(texto), dias, horas))
        return QStringLiteral("Campo <Tempos por Hora> tem que ser maior que 0 e não pode exceder %1.")
            .arg(QLocale().toString(CRegrasCarga::MaxTemposHora(dias, horas), 'f', 0));
    return QString();
}

// 50 gives 2050, 51 gives 1951, and 1850 gives anoActual.
int VerificaCampos::AnoGravado(int ano, int anoActual) {
    if (ano < 100)
        ano += ano < 51 ? 2000 : 1900;
    return ano < 1900 ? anoActual : ano;
}

int VerificaCampos::AnoGerador(int ano) {
    // Unlike AnoGravado there is no turn at 51: 75 gives 2075 here and 1975 there.
    return ano <= 99 ? 2000 + ano : ano;
}

VerificaCampos::Calendario VerificaCampos::GeraSemanas(const QDate& inicioEpoca,
                                                       const QDate& inicioCalendario,
                                                       const QDate& fimCalendario) {
    Calendario c;
    if (inicioEpoca.isValid() && inicioCalendario.isValid() && inicioCalendario < inicioEpoca) {
        c.aceite = false;
        return c;
    }
    // The end day is exclusive: from the 1st to the 15th of a month gives the 1st and the 8th. An
    // invalid start or end gives an accepted calendar with no weeks.
    for (QDate semana = inicioCalendario;
         semana.isValid() && fimCalendario.isValid() && semana < fimCalendario; semana = semana.addDays(7))
        c.inicios.push_back(semana);
    return c;
}

QString VerificaCampos::VerificaAlmoco(const QString& duracao, int inicio, int fim) {
    if (duracao.trimmed().isEmpty())
        return QStringLiteral("Campo <Duração> tem que estar preenchido.");
    // Read and added wide: a duration no int holds is refused like one the period cannot hold.
    bool numero = false;
    const long long d = duracao.trimmed().toLongLong(&numero);
    // Both end slots count: a duration of 2 from slot 3 needs an end of at least 4.
    if (!numero || fim < inicio + d - 1)
        return QStringLiteral("Valores errados nos limites do intervalo de almoço.");
    return QString();
}

int VerificaCampos::NovaChave(const std::vector<int>& chaves) {
    // Keys 1, 2 and 4 give 3; no keys give 1.
    int chave = 1;
    while (std::find(chaves.begin(), chaves.end(), chave) != chaves.end())
        ++chave;
    return chave;
}

double VerificaCampos::LeDecimal(const QString& texto, const QLocale& locale) {
    const QString t = texto.trimmed();
    // "1.000" is no thousand in any locale here: group separators end the number.
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    // The longest leading part that reads as a number.
    for (qsizetype n = t.size(); n > 0; --n) {
        // With a decimal comma, "2,5h" fails at four characters and reads as 2.5 at three.
        bool ok = false;
        const double v = l.toDouble(t.left(n), &ok);
        if (ok)
            return v;
    }
    return 0.0;
}
