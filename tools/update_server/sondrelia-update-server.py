#!/usr/bin/python3
"""The maker's update server for tests and the demo: FTP over TLS (pyftpdlib from Debian's
python3-pyftpdlib), one account, on 127.0.0.1.

It prints "PORT <n>" once it listens and serves until it is stopped. The account's password comes
from the environment (SONDRELIA_UPDATE_PASSWORD), never from the command line. Without --cert it
speaks plain FTP, which the program must refuse. With --cut-after N it drops the data connection
of any download after N bytes, as a server that fails mid-transfer.
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class CutFile:
    """A file that fails after a number of bytes, as a dropped connection would."""

    def __init__(self, wrapped, limit):
        self._wrapped = wrapped
        self._left = limit

    def read(self, size=-1):
        if self._left <= 0:
            raise ConnectionAbortedError("connection dropped by the test server")
        data = self._wrapped.read(self._left if size < 0 else min(size, self._left))
        self._left -= len(data)
        return data

    def __getattr__(self, name):
        return getattr(self._wrapped, name)


class EarlyHandshakeDTPHandler(TLS_DTPHandler):
    """Lets a client secure the data connection before it sends the transfer command (as libcurl
    does): pyftpdlib would otherwise take the early handshake for a dropped connection."""

    def readable(self):
        if not self._initialized and not self.receive:
            return self._ssl_accepting
        return super().readable()


def filesystem(cut_after):
    class CuttingFS(AbstractedFS):
        def open(self, filename, mode):
            opened = super().open(filename, mode)
            if "r" in mode and cut_after is not None and os.path.getsize(filename) > cut_after:
                return CutFile(opened, cut_after)
            return opened

    return CuttingFS


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="folder served as the account's home")
    parser.add_argument("--user", required=True)
    parser.add_argument("--port", type=int, default=0, help="0: any free port")
    parser.add_argument("--cert", help="server certificate (PEM); plain FTP without it")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    parser.add_argument("--cut-after", type=int, help="drop downloads after this many bytes")
    args = parser.parse_args()
    password = os.environ.get("SONDRELIA_UPDATE_PASSWORD")
    if not password:
        sys.exit("sondrelia-update-server: SONDRELIA_UPDATE_PASSWORD is not set")

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elr")
    if args.cert:
        handler = TLS_FTPHandler
        handler.dtp_handler = EarlyHandshakeDTPHandler
        handler.certfile = args.cert
        handler.keyfile = args.key
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    # A wrong password is answered at once (pyftpdlib waits three seconds by default).
    handler.auth_failed_timeout = 0
    handler.abstracted_fs = filesystem(args.cut_after)
    handler.banner = "Sondrelia update server"

    server = FTPServer(("127.0.0.1", args.port), handler)
    print("PORT", server.address[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    main()
