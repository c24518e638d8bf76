#include "apoio/ArquivosTeste.h"
#include "apoio/ProgramaPortatil.h"
#include "apoio/ServidorPostgresTeste.h"
#include "historico/Historico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

struct Execucao {
    int status = -1;
    QString saida;
    QString erro;
};

QString loginDoTeste() {
    const passwd* p = ::getpwuid(::geteuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString();
}

const QStringList UmCalculo = {QStringLiteral("calcular"), QStringLiteral("1000,00"),
                               QStringLiteral("10/01/2020"), QStringLiteral("10/04/2020")};

} // namespace

// calcular --registrar and historico --verificar, through the real program in a portable
// copy: its table, and so its history, beside it.
class TesteCliHistorico : public QObject {
    Q_OBJECT

    QTemporaryDir fPasta;
    QString fPrograma;

    QString historico() const { return fPasta.filePath(QStringLiteral("historico.sqlite")); }

    Execucao roda(const QStringList& argumentos, const QString& destino = QString()) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        ambiente.insert(QStringLiteral("BELQOR_HOJE"), QStringLiteral("10/12/2026"));
        if (destino.isEmpty())
            ambiente.remove(QStringLiteral("BELQOR_HISTORICO"));
        else
            ambiente.insert(QStringLiteral("BELQOR_HISTORICO"), destino);
        p.setProcessEnvironment(ambiente);
        p.start(fPrograma, argumentos);
        if (!p.waitForFinished(60000))
            qFatal("belqor-cli não terminou");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Changes the history from outside the program.
    bool altera(const QString& sql) {
        bool ok = false;
        {
            QSqlDatabase b =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("de-fora"));
            b.setDatabaseName(historico());
            ok = b.open() && QSqlQuery(b).exec(sql);
            b.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("de-fora"));
        return ok;
    }

private slots:
    void initTestCase() {
        QVERIFY(fPasta.isValid());
        fPrograma = copiaProgramaPortatil(fPasta.path(), QStringLiteral(BELQOR_CLI),
                                          QStringLiteral(BELQOR_SERVICO));
        QVERIFY(!fPrograma.isEmpty());
        QVERIFY(QFile::copy(QStringLiteral(BELQOR_FONTE "/data/BELQOR.cds"),
                            fPasta.filePath(QStringLiteral("BELQOR.cds"))));
        QFile::setPermissions(fPasta.filePath(QStringLiteral("BELQOR.cds")),
                              QFile::ReadOwner | QFile::WriteOwner);
    }
    void init() {
        for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(historico() + sufixo);
    }

    void semRegistrarNadaEGravado() {
        const Execucao e = roda(UmCalculo);
        QCOMPARE(e.status, 0);
        QVERIFY(!e.saida.contains(QStringLiteral("histórico")));
        QVERIFY(!QFileInfo::exists(historico()));
    }

    // The calculation is recorded as it was shown, made by this user at the program's
    // moment, and its number is said.
    void calcularRegistra() {
        const Execucao e = roda(UmCalculo + QStringList{QStringLiteral("--registrar")});
        QCOMPARE(e.status, 0);
        QCOMPARE(e.erro, QString());
        QVERIFY2(e.saida.startsWith(QStringLiteral("Número de dias: 91\n")), qPrintable(e.saida));
        QVERIFY2(e.saida.endsWith(QStringLiteral("\n\nRegistro 1 no histórico.\n")),
                 qPrintable(e.saida));

        Historico h(DestinoHistorico::sqlite(historico()));
        const RegistroHistorico r = h.le(1);
        QCOMPARE(r.Tipo, TipoRegistro::Calculo);
        QCOMPARE(r.Emissao, Datas::codificaData(2026, 12, 10));
        QCOMPARE(r.Identidade.Usuario, loginDoTeste());
        QCOMPARE(r.Identidade.Versao, QStringLiteral("3.02.00"));
        QVERIFY(!r.Identidade.Maquina.isEmpty());
        QCOMPARE(r.Debitos.size(), 1);
        const ResultadoFormatado& f = r.Debitos.first().Exibido;
        for (const auto& [rotulo, texto] : {std::pair{"Taxa de Juros: ", f.Taxa},
                                            {"Multa de Mora: ", f.Multa},
                                            {"Juros de Mora: ", f.Juros},
                                            {"Total: ", f.Total}})
            QVERIFY2(e.saida.contains(QLatin1String(rotulo) + texto + u'\n'), rotulo);
        QCOMPARE(f.Total, QStringLiteral("1.138,26"));
        QCOMPARE(r.UltimoMesTabela, r.Debitos.first().Saida.Memoria.UltimoMesTabela);
        QVERIFY(h.verifica().integro());
    }

    void calcularJsonDizORegistro() {
        roda(UmCalculo + QStringList{QStringLiteral("--registrar")});
        const Execucao e =
            roda(UmCalculo + QStringList{QStringLiteral("--registrar"), QStringLiteral("--json")});
        QCOMPARE(e.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(e.saida.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("registro")).toInteger(), 2);
        QCOMPARE(o.value(QStringLiteral("total")).toString(), QStringLiteral("1138.26"));
    }

    void historicoQueBELQOR_HISTORICOIndica() {
        QTemporaryDir outra;
        const QString arquivo = outra.filePath(QStringLiteral("escritorio/historico.sqlite"));
        const Execucao e = roda(UmCalculo + QStringList{QStringLiteral("--registrar")}, arquivo);
        QCOMPARE(e.status, 0);
        QVERIFY(e.saida.endsWith(QStringLiteral("Registro 1 no histórico.\n")));
        QVERIFY(QFileInfo::exists(arquivo));
        QVERIFY(!QFileInfo::exists(historico()));
        const Execucao v =
            roda({QStringLiteral("historico"), QStringLiteral("--verificar")}, arquivo);
        QCOMPARE(v.saida,
                 QStringLiteral("O histórico \"%1\" está íntegro: 1 registro verificado.\n")
                     .arg(arquivo));
    }

    // A history that cannot be written is said once; the calculation stands, and the file
    // is left as it was.
    void registroQueFalhaNaoDerrubaOCalculo_data() {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("arquivo danificado")
            << QString()
            << QStringLiteral("O arquivo \"%1\" está danificado ou não é um histórico "
                              "do BELQOR: o arquivo não é um banco de dados SQLite. O "
                              "arquivo foi mantido como está.");
        const int porta = ServidorPostgresTeste::portaLivre();
        QTest::newRow("servidor fora do ar")
            << QStringLiteral("postgresql://belqor@127.0.0.1:%1/belqor").arg(porta)
            << QStringLiteral("Não foi possível conectar ao histórico no servidor PostgreSQL "
                              "belqor@127.0.0.1:%1/belqor: o servidor recusou a conexão (não está "
                              "no ar ou não atende nessa porta).")
                   .arg(porta);
        QTest::newRow("endereço com senha")
            << QStringLiteral("postgresql://belqor:segredo@servidor/belqor")
            << QStringLiteral("BELQOR_HISTORICO=postgresql://belqor:***@servidor/belqor não "
                              "serve: a senha não vai no endereço; ela vem do arquivo de senhas "
                              "do PostgreSQL (~/.pgpass). Use "
                              "postgresql://usuario@servidor[:porta]/banco ou o caminho completo "
                              "de um arquivo SQLite.");
    }
    void registroQueFalhaNaoDerrubaOCalculo() {
        QFETCH(QString, destino);
        QFETCH(QString, mensagem);
        const QByteArray danificado("não é um banco de dados\n");
        gravaArquivoTeste(historico(), danificado);
        const Execucao e = roda(UmCalculo + QStringList{QStringLiteral("--registrar")}, destino);
        QCOMPARE(e.status, 0);
        QVERIFY2(e.saida.startsWith(QStringLiteral("Número de dias: 91\n")), qPrintable(e.saida));
        QVERIFY(!e.saida.contains(QStringLiteral("Registro")));
        QCOMPARE(e.erro, (destino.isEmpty() ? mensagem.arg(historico()) : mensagem) +
                             QStringLiteral("\nOs cálculos continuam, mas não são registrados no "
                                            "histórico.\n"));
        QCOMPARE(conteudoArquivo(historico()), danificado);
    }

    void verificar() {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(roda(UmCalculo + QStringList{QStringLiteral("--registrar")}).status, 0);
        const QStringList verifica = {QStringLiteral("historico"), QStringLiteral("--verificar")};
        const Execucao integro = roda(verifica);
        QCOMPARE(integro.status, 0);
        QCOMPARE(integro.saida,
                 QStringLiteral("O histórico \"%1\" está íntegro: 3 registros verificados.\n")
                     .arg(historico()));
        QCOMPARE(integro.erro, QString());

        QVERIFY(altera(QStringLiteral("UPDATE registros SET conteudo = replace(conteudo, "
                                      "'1138.2600', '1138.2700') WHERE id = 2")));
        const Execucao violado = roda(verifica);
        QCOMPARE(violado.status, 1);
        QCOMPARE(violado.saida, QString());
        QCOMPARE(violado.erro, QStringLiteral("O histórico \"%1\" foi alterado: o conteúdo do "
                                              "registro 2 não confere com o seu hash (o registro "
                                              "foi modificado fora do BELQOR).\n")
                                   .arg(historico()));
    }

    void verificarSemHistorico() {
        const Execucao e = roda({QStringLiteral("historico"), QStringLiteral("--verificar")});
        QCOMPARE(e.status, 1);
        QCOMPARE(e.erro, QStringLiteral("O histórico \"%1\" não existe: nenhum cálculo foi "
                                        "registrado nele.\n")
                             .arg(historico()));
        QVERIFY(!QFileInfo::exists(historico()));
    }

    void digitadoErrado_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem --verificar")
            << QStringList{"historico"} << "O comando historico exige a opção --verificar.";
        QTest::newRow("argumento a mais") << QStringList{"historico", "--verificar", "tudo"}
                                          << "Argumentos a mais para o comando historico.";
        QTest::newRow("opção de outro comando")
            << QStringList{"historico", "--verificar", "--json"}
            << "A opção --json não se aplica ao comando historico.";
        QTest::newRow("verificar no cálculo")
            << QStringList{"calcular", "1000,00", "10/01/2020", "10/04/2020", "--verificar"}
            << "A opção --verificar não se aplica ao comando calcular.";
    }
    void digitadoErrado() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        const Execucao e = roda(argumentos);
        QCOMPARE(e.status, 2);
        QCOMPARE(e.erro, mensagem + QStringLiteral(" Use belqor-cli --help.\n"));
        QVERIFY(!QFileInfo::exists(historico()));
    }
};

QTEST_GUILESS_MAIN(TesteCliHistorico)
#include "TesteCliHistorico.moc"
