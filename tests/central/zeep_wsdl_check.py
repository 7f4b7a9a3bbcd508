"""The simulated central's WSDL as a standard SOAP toolkit (zeep) reads it.

Usage: zeep_wsdl_check.py CENTRAL_SIM

Starts `central-sim serve` on a port the system picks, with its own test certificates, loads the
homologation WSDL over HTTPS (the test CA trusted, nothing else), finds the service "Service",
its port "CustomAuthenticationEndpoint" and the eleven operations, then calls listarPropriedade
through zeep with a WS-Security UsernameToken and checks the records it reads.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

try:
    import requests
    import zeep
    import zeep.wsse.username
except ImportError:  # python3-zeep is installed by scripts/setup
    print("python3-zeep is not installed", file=sys.stderr)
    sys.exit(77)

OPERATIONS = [
    "listarPedidos",
    "listarRepasses",
    "gerarPedido",
    "marcarPedidoCartorio",
    "marcarStatus",
    "listarPropriedade",
    "listarExigencia",
    "listarExigenciaMensagem",
    "marcarExigencia",
    "cumprirExigencia",
    "responderExigencia",
]
USER = "10987654321"
PASSWORD = "zeep1"
STATUSES = [
    {"cd_dominio": "1", "id_dominio": 1, "vl_dominio": "PAGAMENTO REALIZADO"},
    {"cd_dominio": "2", "id_dominio": 2, "vl_dominio": "EM EXECUÇÃO CARTÓRIO"},
]


class Central:
    """`central-sim serve` on a port the system picks, with its own test certificates."""

    def __init__(self, *options):
        self.folder = tempfile.TemporaryDirectory()
        folder = pathlib.Path(self.folder.name)
        central_sim = sys.argv[1]
        subprocess.run([central_sim, "make-certs", str(folder)], check=True)
        seed = folder / "seed.json"
        seed.write_text(
            json.dumps({"domains": {"LISTAR_STATUS_PEDIDO": STATUSES}}), encoding="utf-8"
        )
        environment = dict(
            os.environ, SONDRELIA_CENTRAL_USER=USER, SONDRELIA_CENTRAL_PASSWORD=PASSWORD
        )
        self.server = subprocess.Popen(
            [central_sim, "serve", "--seed", str(seed), "--cert", str(folder / "server.pem"),
             "--key", str(folder / "server.key"), *options],
            stdout=subprocess.PIPE, env=environment, text=True)
        first = self.server.stdout.readline().split()
        if len(first) != 2 or first[0] != "PORT":
            self.server.kill()
            raise RuntimeError("central-sim did not start")
        self.session = requests.Session()
        self.session.trust_env = False  # the machine's CA bundle and proxies must not stand in
        self.session.verify = str(folder / "ca.pem")
        self.wsdl = f"https://127.0.0.1:{first[1]}/Public/Service.svc?Wsdl"

    def client(self, timeout=300, **options):
        transport = zeep.Transport(session=self.session, operation_timeout=timeout)
        return zeep.Client(self.wsdl, transport=transport, **options)

    def stop(self):
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()


class ZeepReadsTheWsdl(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.central = Central()

    @classmethod
    def tearDownClass(cls):
        cls.central.stop()

    def client(self, **options):
        return self.central.client(**options)

    def test_service_port_and_operations(self):
        client = self.client()
        self.assertIn("Service", client.wsdl.services)
        service = client.wsdl.services["Service"]
        self.assertIn("CustomAuthenticationEndpoint", service.ports)
        port = service.ports["CustomAuthenticationEndpoint"]
        self.assertEqual(port.binding_options["address"], self.central.wsdl.split("?")[0])
        self.assertEqual(sorted(port.binding._operations), sorted(OPERATIONS))
        action = port.binding._operations["listarPedidos"].soapaction
        self.assertEqual(action, "http://tempuri.org/IService/listarPedidos")

    def test_an_operation_answers_through_the_toolkit(self):
        token = zeep.wsse.username.UsernameToken(USER, PASSWORD)
        client = self.client(wsse=token)
        records = client.service.listarPropriedade("LISTAR_STATUS_PEDIDO", "", "")
        self.assertEqual(
            [(r.cd_dominio, r.id_dominio, r.vl_dominio) for r in records],
            [(s["cd_dominio"], s["id_dominio"], s["vl_dominio"]) for s in STATUSES])


class FaultsAskedOnTheCommandLine(unittest.TestCase):
    """`--down-after N` and `--stall`: the central answers N calls, then fails or hangs."""

    def listing(self, client):
        return client.service.listarPropriedade("LISTAR_STATUS_PEDIDO", "", "")

    def test_down_after_answers_503(self):
        central = Central("--down-after", "1")
        try:
            client = central.client(wsse=zeep.wsse.username.UsernameToken(USER, PASSWORD))
            self.assertEqual(len(self.listing(client)), len(STATUSES))
            with self.assertRaises(zeep.exceptions.TransportError) as raised:
                self.listing(client)
            self.assertEqual(raised.exception.status_code, 503)
        finally:
            central.stop()

    def test_stall_hangs_after_the_calls_it_answers(self):
        central = Central("--down-after", "1", "--stall")
        try:
            client = central.client(
                timeout=2, wsse=zeep.wsse.username.UsernameToken(USER, PASSWORD))
            self.assertEqual(len(self.listing(client)), len(STATUSES))
            with self.assertRaises(requests.exceptions.Timeout):
                self.listing(client)
        finally:
            central.stop()

    def test_a_count_that_is_not_a_number_is_refused(self):
        result = subprocess.run([sys.argv[1], "serve", "--seed", "s", "--cert", "c", "--key", "k",
                                 "--down-after", "muitas"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--down-after", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
